// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/textcodec.h"

#include "league/collation.h"

#include <QList>
#include <QStringDecoder>

namespace toolkit {

// The core decides what is UTF-8, so that a name is shown the way it sorts.
QString decodeText(std::string_view bytes)
{
    if (league::isValidUtf8(bytes)) {
        // A byte order mark is part of the name: shown, not dropped.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char c : bytes)
        text += QChar(static_cast<char16_t>(league::cp1252CodePoint(c)));
    return text;
}

std::string encodeText(const QString& text)
{
    return text.toStdString();
}

std::optional<std::string> encodeCp1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (char32_t c : text.toUcs4()) {
        const int byte = league::cp1252Byte(c);
        if (byte < 0)
            return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

}  // namespace toolkit
