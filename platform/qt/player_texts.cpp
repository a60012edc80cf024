// The language of the window's own texts, chosen by the locale of messages.
#include "platform/qt/player_texts.h"

#include <QTranslator>

#include <cstdlib>
#include <string_view>

namespace platform::qt {

bool japanese_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    std::string_view name;
    for (const char* v : {lc_all, lc_messages, lang}) {
        if (v != nullptr && *v != '\0') {
            name = v;
            break;
        }
    }
    if (!name.starts_with("ja")) return false;
    // "ja" itself or followed by its territory, codeset or modifier ("jav" is Javanese).
    return name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@';
}

bool japanese_locale() {
    return japanese_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

bool load_player_texts(QTranslator& translator) {
    return japanese_locale() && translator.load(QStringLiteral(":/i18n/z1o0_ja.qm"));
}

QString player_text(const char* context, const char* english) {
    QTranslator translator;
    if (load_player_texts(translator)) {
        const QString text = translator.translate(context, english);
        if (!text.isEmpty()) return text;
    }
    return QString::fromUtf8(english);
}

}  // namespace platform::qt
