#include "toolkit/textcodec.h"

#include "league/collation.h"

#include <QList>
#include <QStringDecoder>

namespace toolkit {

namespace {

bool isAscii(std::string_view bytes)
{
    for (unsigned char c : bytes)
        if (c >= 0x80)
            return false;
    return true;
}

}  // namespace

QString decodeText(std::string_view bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return text;
    text.clear();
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

bool isUtf8(std::string_view bytes)
{
    return league::detail::isValidUtf8(bytes);
}

}  // namespace toolkit
