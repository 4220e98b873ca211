#include "platform/ErrorText.h"
#include "platform/Ansi.h"
#include <QStringDecoder>
#include <new>

namespace platform {

QString OutOfMemoryText()
{
    return QStringLiteral("There is not enough memory for this command, so it was stopped and what it had "
                          "built was freed. Close other windows or programs, or make the chart smaller or "
                          "of fewer colours, and try again.");
}

QString ErrorText(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return OutOfMemoryText();
    const QByteArray bytes(error.what());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromAnsi(std::string(error.what()));
}

}   // namespace platform
