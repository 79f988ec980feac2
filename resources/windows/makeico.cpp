// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: writes the Windows icon (.ico) of the program from the shipped
// PNG pictures, one entry a picture. Sizes under 256 are stored as 32-bit
// bitmaps, which every Windows shows; 256 as the PNG itself, as Windows
// stores its large icons.
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void put16(QByteArray& out, std::uint16_t v)
{
    out.append(char(v & 0xff)).append(char(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v & 0xffff));
    put16(out, std::uint16_t(v >> 16));
}

// BITMAPINFOHEADER, then the colour rows bottom up (BGRA, not premultiplied),
// then the transparency mask (one bit a pixel, rows padded to 32 bits), which
// a 32-bit icon leaves clear: its alpha says it all.
QByteArray bitmapEntry(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int size = argb.width();
    QByteArray out;
    put32(out, 40);
    put32(out, std::uint32_t(size));
    put32(out, std::uint32_t(size * 2));  // colour rows and mask rows
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);  // BI_RGB
    for (int i = 0; i < 5; ++i)
        put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < size; ++x)
            put32(out, row[x]);  // 0xAARRGGBB, little-endian: B G R A
    }
    const int maskRow = ((size + 31) / 32) * 4;
    out.append(QByteArray(maskRow * size, '\0'));
    return out;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico PICTURE.png...\n", argv[0]);
        return 2;
    }
    std::vector<QByteArray> entries;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        QFile file(QString::fromLocal8Bit(argv[i]));
        const QByteArray png = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QImage picture = QImage::fromData(png, "PNG");
        if (picture.isNull() || picture.width() != picture.height() || picture.width() > 256) {
            std::fprintf(stderr, "%s: %s is not a square PNG of at most 256 pixels\n", argv[0], argv[i]);
            return 1;
        }
        sizes.push_back(picture.width());
        entries.push_back(picture.width() == 256 ? png : bitmapEntry(picture));
    }

    QByteArray ico;
    put16(ico, 0);
    put16(ico, 1);  // an icon, not a cursor
    put16(ico, std::uint16_t(entries.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ico.append(char(sizes[i] & 0xff)).append(char(sizes[i] & 0xff));  // 256 is written 0
        ico.append('\0').append('\0');
        put16(ico, 1);
        put16(ico, 32);
        put32(ico, std::uint32_t(entries[i].size()));
        put32(ico, offset);
        offset += std::uint32_t(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        ico.append(entry);

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(ico) != ico.size() || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        out.remove();
        return 1;
    }
    return 0;
}
