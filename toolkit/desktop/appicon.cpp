// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/appicon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

#include <cstring>

namespace toolkit {

// Copies each size's raw pixels from the program's resources into one icon, skipping sizes whose
// data does not fit.
QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : kAppIconSizes) {
        const QResource pixels(QStringLiteral(":/toolkit/icon/icon-%1.argb").arg(size));
        const qint64 bytes = qint64(size) * size * 4;
        // The copy below reads exactly this many bytes, 1024 for size 16; a missing resource has
        // none.
        if (pixels.compressionAlgorithm() != QResource::NoCompression || pixels.size() != bytes)
            continue;
        QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
        // Rows of 32-bit pixels have no padding, so one copy fills them.
        std::memcpy(picture.bits(), pixels.data(), static_cast<std::size_t>(bytes));
        icon.addPixmap(QPixmap::fromImage(std::move(picture)));
    }
    return icon;
}

}  // namespace toolkit
