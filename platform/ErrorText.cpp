#include "platform/ErrorText.h"
#include "platform/Ansi.h"
#include "platform/Bitmap.h"
#include "platform/MemoryAccount.h"
#include <algorithm>
#include <QStringDecoder>
#include <new>

namespace platform {

QString OutOfMemoryText()
{
    return QStringLiteral("There is not enough memory for this command, so it was stopped and what it had "
                          "built was freed. Close other windows or programs, or make the chart smaller or "
                          "of fewer colours, and try again.");
}

QString MemoryRefusedText(int64_t needed)
{
    const int64_t held = MemoryHeld();
    return QString("This command needs %1 MB more memory than the system gives the program now: the chart's "
                   "pictures and key hold %2 MB, and %3 MB of the %4 MB they may take is left. The command was "
                   "stopped before it made the picture. Close other windows or programs, or make the chart smaller "
                   "or of fewer colours, and try again.")
        .arg(std::max<int64_t>(needed + (int64_t(1) << 20) - 1, 0) >> 20)
        .arg(held >> 20)
        .arg(std::max<int64_t>(PictureMemoryBudget - held, 0) >> 20)
        .arg(PictureMemoryBudget >> 20);
}

QString ErrorText(const std::exception& error)
{
    if (const auto* refused = dynamic_cast<const MemoryRefused*>(&error))
        return MemoryRefusedText(refused->Needed());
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
