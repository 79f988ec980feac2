// SPDX-License-Identifier: GPL-3.0-or-later
#ifdef _WIN32

#include "files/platform.h"

#include "league/errors.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace league::platform {
namespace {

using errors::cannotCreate;
using errors::cannotOpen;
using errors::writeError;

// File names arrive as UTF-8 bytes; an empty result means "cannot use it".
std::wstring widen(const std::string& s)
{
    // The size is cast to int below, so anything above 0x7FFFFFFF is refused here instead of
    // turning negative.
    if (s.empty() || s.size() > 0x7FFFFFFF)
        return {};
    // This first call has no output buffer and only measures. MB_ERR_INVALID_CHARS makes malformed
    // UTF-8 return 0, so a bad name is refused instead of being altered into a different one.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Sole owner of a Win32 handle; copying is deleted because two owners would close the same handle
// twice.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Returns false only when CloseHandle fails. Resetting the member makes a second call, such as
    // the destructor's, a harmless success.
    bool close()
    {
        const bool ok = !valid() || CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE h_;
};

}  // namespace

std::string readWholeFile(const std::string& fileName, std::size_t maxBytes)
{
    const std::wstring name = widen(fileName);
    if (name.empty())
        cannotOpen(fileName);
    // Share mode 0: nobody else may open the file while it is read.
    Handle file(CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        cannotOpen(fileName);
    LARGE_INTEGER size{};
    // The disk check turns away pipes and consoles, which have no fixed size to read up to.
    if (!GetFileSizeEx(file.get(), &size) || GetFileType(file.get()) != FILE_TYPE_DISK)
        cannotOpen(fileName);
    // The sign is tested first, since a negative size would become huge in the unsigned cast.
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        throw FileTooLarge(errors::fileTooLargeText(fileName, maxBytes));
    std::string data(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        DWORD n = 0;
        // ReadFile counts in a DWORD, so one request is capped at 1 GiB; 2.5 GiB would take at
        // least three passes.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - got, 1u << 30));
        if (!ReadFile(file.get(), data.data() + got, want, &n, nullptr))
            cannotOpen(fileName);
        // A successful read of 0 bytes means end of file; the resize below then drops the unfilled
        // tail.
        if (n == 0)
            break;
        got += n;
    }
    data.resize(got);
    return data;
}

void replaceFile(const std::string& fileName, const Content& content)
{
    const std::wstring name = widen(fileName);
    if (name.empty())
        cannotCreate(fileName);
    wchar_t full[MAX_PATH * 4];
    wchar_t* base = nullptr;
    const DWORD len = GetFullPathNameW(name.c_str(), MAX_PATH * 4, full, &base);
    // A length at or above the buffer size means the path did not fit. The base pointer is null
    // when the path ends in a backslash and so names no file.
    if (len == 0 || len >= MAX_PATH * 4 || !base || !*base)
        cannotCreate(fileName);
    // Keeps the trailing backslash. The temporary file goes in the target's own folder so that the
    // final move stays on one volume.
    const std::wstring folder(full, static_cast<std::size_t>(base - full));

    // An existing target must be writable and not held by anyone.
    const DWORD attributes = GetFileAttributesW(full);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            cannotCreate(fileName);
        // OPEN_EXISTING leaves the contents alone. The probe closes at the end of this block; with
        // share mode 0, holding it longer would block the move.
        Handle probe(CreateFileW(full, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe.valid())
            cannotCreate(fileName);
    }

    wchar_t tempName[MAX_PATH * 4];
    // Passing 0 as the number makes Windows pick a unique name and create the file, so the failure
    // paths below have to delete it.
    if (GetTempFileNameW(folder.c_str(), L"lea", 0, tempName) == 0)
        cannotCreate(fileName);
    bool written = true;
    {
        Handle temp(CreateFileW(tempName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!temp.valid()) {
            DeleteFileW(tempName);
            cannotCreate(fileName);
        }
        try {
            written = content.produce([&temp](std::string_view piece) {
                while (!piece.empty()) {
                    DWORD n = 0;
                    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1u << 30));
                    // Zero bytes written counts as failure, as the loop would otherwise never
                    // advance.
                    if (!WriteFile(temp.get(), piece.data(), want, &n, nullptr) || n == 0)
                        return false;
                    piece.remove_prefix(n);
                }
                return true;
            });
        } catch (...) {
            // Content that cannot be written as it is: no temporary file left.
            temp.close();
            DeleteFileW(tempName);
            throw;
        }
        written = written && FlushFileBuffers(temp.get());
        // Closing comes first in the expression so that it happens even after a failed write, and
        // a failed close also counts as a failed write.
        written = temp.close() && written;
    }
    if (!written) {
        DeleteFileW(tempName);
        writeError();
    }
    // Until this move the old target is untouched, so any earlier failure leaves it as it was.
    if (!MoveFileExW(tempName, full, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(tempName);
        cannotCreate(fileName);
    }
}

// A save here never rewrites a league in place, so it leaves no copy.
std::vector<LeftoverCopy> leftoverCopies(const std::string&)
{
    return {};
}

}  // namespace league::platform

#endif  // _WIN32
