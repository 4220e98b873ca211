#pragma once
// The text shown for an error that stopped a command. An allocation that
// failed says so in words, not in the library's bare "std::bad_alloc".
#include <QString>
#include <cstdint>
#include <exception>

namespace platform {

// Error texts are UTF-8 where this program writes them; a text in the 8-bit
// code page (a thread name from a file, say) still shows readably.
QString ErrorText(const std::exception& error);

// What the user reads when a command ran out of memory.
QString OutOfMemoryText();

// What the user reads when the system refused `needed` bytes for a picture
// or another structure the account had room for: what it needs and what the
// account leaves, as the account's own refusals say.
QString MemoryRefusedText(int64_t needed);

// The same refusals for a command that had let something go before it was
// stopped: `stopped` says what became of its work and of what it let go, in
// place of the usual word that what it had begun was given up.
QString ErrorText(const std::exception& error, const QString& stopped);

}   // namespace platform
