// SPDX-License-Identifier: GPL-3.0-or-later
// A throw-away folder for the core's tests, removed with all it holds. No Qt:
// the core's tests also run as a Windows program.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

class TempDir {
public:
    TempDir()
    {
#ifdef _WIN32
        static unsigned counter = 0;
        const std::string base = std::filesystem::temp_directory_path().generic_string();
        for (;;) {
            path_ = base + "/teampicker-test." + std::to_string(GetCurrentProcessId()) + "." +
                    std::to_string(++counter);
            if (std::filesystem::create_directory(path_))
                break;
        }
#else
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/teampicker-test.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        // Children that run as an ordinary user must reach the files inside.
        ::chmod(path_.c_str(), 0755);
#endif
    }
    ~TempDir()
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
#ifndef _WIN32
        // Tests lock folders; open them again so everything can go.
        for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
             it.increment(ignored))
            if (it->is_directory(ignored))
                ::chmod(it->path().c_str(), 0755);
#endif
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const
    {
        return path_;
    }
    std::string file(const std::string& name) const
    {
        return path_ + "/" + name;
    }
    // Everything in the folder by name, sorted: left-over files show.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};
