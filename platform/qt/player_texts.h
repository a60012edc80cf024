// The language of the window's own texts (its menu entries, title notes, keys dialog, pause
// mark and the player's lines on standard error): English, or Japanese when the locale is.
#pragma once

#include <QString>

class QTranslator;

namespace platform::qt {

// Whether the locale of messages is Japanese. The first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty names it, as POSIX orders them; "ja", "ja_JP", "ja_JP.UTF-8" and
// "ja_JP@..." are Japanese, anything else (and none at all) is not. A null pointer is unset.
bool japanese_locale(const char* lc_all, const char* lc_messages, const char* lang);
// The same, of this process's environment.
bool japanese_locale();

// Loads the Japanese texts, built into the program, into TRANSLATOR when the environment's
// locale is Japanese; false when it is not (the texts in the code are English) or the texts
// are missing.
bool load_player_texts(QTranslator& translator);

// ENGLISH of CONTEXT in the locale's language, for a text needed before Qt's application
// exists (and so before any translator is installed).
QString player_text(const char* context, const char* english);

}  // namespace platform::qt
