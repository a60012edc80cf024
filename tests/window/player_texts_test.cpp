// The window's own texts follow the locale of messages: English, or Japanese when LC_ALL, then
// LC_MESSAGES, then LANG names a Japanese locale. Read from the Qt objects on Qt's offscreen
// platform: the window menu, the title's notes and pause, the keys dialog, the pause mark.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "offscreen_window.h"
#include "platform/qt/player_texts.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/screen_window.h"
#include "platform/windows/screenshot.h"
#include "platform/windows/window_system.h"
#include "support/scratch_home.h"

namespace {

using namespace platform;

// Calls the rule directly with strings, so neither the environment nor a backend plays a part. The
// QtTexts cases below check the same rule through real variables.
TEST(PlayerTexts, LocaleRule) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        bool japanese;
    };
    // "jav_ID" shows that starting with "ja" is not enough: the language must end there or go on
    // with "_" or ".". In the last row the empty LC_ALL is passed over and "en_US" decides, so the
    // empty LANG is not reached.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "ja_JP.UTF-8", true},
        {nullptr, nullptr, "ja", true},
        {nullptr, nullptr, "ja_JP", true},
        {nullptr, nullptr, "ja_JP.eucJP@mod", true},
        {nullptr, nullptr, "ja.UTF-8", true},
        {nullptr, nullptr, "jav_ID", false},
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, "C.UTF-8", false},
        {nullptr, nullptr, "POSIX", false},
        {"en_US.UTF-8", nullptr, "ja_JP.UTF-8", false},  // LC_ALL beats LANG
        {"ja_JP.UTF-8", nullptr, "en_US.UTF-8", true},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", false},     // and LC_MESSAGES
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", true},  // LC_MESSAGES beats LANG
        {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", false},
        {"", "", "ja_JP.UTF-8", true},  // empty is unset
        {"", "en_US", "", false},
    };
    for (const Case& c : cases) {
        // On failure the three inputs are printed, with "-" for a null one, so that an unset
        // variable can be told from an empty one.
        EXPECT_EQ(qt::japanese_locale(c.lc_all, c.lc_messages, c.lang), c.japanese)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

// The environment of one case: LC_ALL, LC_MESSAGES and LANG (null: unset).
struct Locale {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    // Written by hand for each case, not taken from japanese_locale, so that an error in the rule
    // cannot hide itself.
    bool japanese;
};

// GoogleTest finds this by argument-dependent lookup and shows the case by its name; without it a
// failure would print the bytes of the struct.
void PrintTo(const Locale& l, std::ostream* out) {
    *out << l.name;
}

// Null and "" differ here: null removes the variable, "" leaves it set but empty. An inherited
// value is overwritten or removed either way.
void set_or_unset(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

// Each test gets its own backend, window system and window, made under the locale of its case.
class QtTexts : public ::testing::TestWithParam<Locale> {
protected:
    // The three variables are set before the backend is made, so that it finds the locale of the
    // case however early it reads it.
    void SetUp() override {
        set_or_unset("LC_ALL", GetParam().lc_all);
        set_or_unset("LC_MESSAGES", GetParam().lc_messages);
        set_or_unset("LANG", GetParam().lang);
        backend = offscreen::make_backend("player_texts_test");
        // A failed ASSERT here skips the test's body, but TearDown still runs; that is why
        // TearDown asks whether there is a backend.
        ASSERT_TRUE(backend);
        init_window_system(*backend);
        // 640 by 432 at twice its size does not fit the offscreen screen (800 by 600).
        window = offscreen::show_window("Texts", "texts", {0, 0, 640, 432});
        ASSERT_NE(window, 0u);
        pump();
    }
    // The window system is shut down while the backend still exists, as the member is destroyed
    // only after TearDown. The locale is then left at C.UTF-8, so that no Japanese case reaches
    // the next test.
    void TearDown() override {
        if (backend) shutdown_window_system();
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "C.UTF-8", 1);
    }
    // Takes what is queued and never blocks on an empty queue. The further rounds pick up messages
    // that arrive after an earlier round found nothing.
    static void pump() {
        Message m;
        for (int i = 0; i < 5; ++i)
            while (peek_message(m, 0, 0, Peek::remove)) dispatch_message(m);
    }
    static QWidget* screen_window() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (dynamic_cast<qt::ScreenWindow*>(top) != nullptr) return top;
        return nullptr;
    }
    // The open window menu's entries, a submenu's after its own as "View/1×…".
    static QStringList menu_texts(const QMenu& menu, const QString& prefix = {}) {
        // Recursive: "&View" is added first, then its entries with "&View/" in front. The prefix
        // is the text of the nearest parent alone, not a whole path.
        QStringList texts;
        for (const QAction* a : menu.actions()) {
            if (a->isSeparator()) continue;
            texts << prefix + a->text();
            if (a->menu() != nullptr) texts << menu_texts(*a->menu(), a->text() + QStringLiteral("/"));
        }
        return texts;
    }
    // Returns the menu still open, or null. The caller must close it before it pumps messages.
    QMenu* open_menu() {
        backend->open_menu(window);
        QWidget* w = screen_window();
        if (w == nullptr) return nullptr;
        // findChildren searches all levels, so submenus can turn up too; the parent check keeps
        // the menu that belongs directly to the window.
        for (QMenu* m : w->findChildren<QMenu*>())
            if (m->parentWidget() == w) return m;
        return nullptr;
    }
    QString expected(const char* english, const char* japanese) const {
        return QString::fromUtf8(GetParam().japanese ? japanese : english);
    }

    std::unique_ptr<Backend> backend;
    WindowId window = 0;
};

// On the offscreen platform's 800 by 600 screen, the scales beyond 1 do not fit.
TEST_P(QtTexts, WindowMenu) {
    QMenu* menu = open_menu();
    ASSERT_NE(menu, nullptr);
    // The lists are compared whole: order, the "&" of the access keys and the shortcut after the
    // tab all count. At 2× the picture would be 1280 by 864, so from there on the entries carry
    // the reason in place of an access key.
    const QStringList english{"&View",
                              "&View/&1×\tCtrl+1",
                              "&View/2× — does not fit on the screen\tCtrl+2",
                              "&View/3× — does not fit on the screen\tCtrl+3",
                              "&View/4× — does not fit on the screen\tCtrl+4",
                              "&View/&Fullscreen\tF11",
                              "&Pause\tPause, Alt+P",
                              "&Auto-pause when minimized or inactive",
                              "&Screenshot\tF12",
                              "&Keys…",
                              "&Turn keys…",
                              "&Close"};
    const QStringList japanese{"表示(&V)",
                               "表示(&V)/1倍(&1)\tCtrl+1",
                               "表示(&V)/2倍 — 画面に収まりません\tCtrl+2",
                               "表示(&V)/3倍 — 画面に収まりません\tCtrl+3",
                               "表示(&V)/4倍 — 画面に収まりません\tCtrl+4",
                               "表示(&V)/全画面(&F)\tF11",
                               "一時停止(&P)\tPause, Alt+P",
                               "最小化・非アクティブで一時停止(&A)",
                               "スクリーンショット(&S)\tF12",
                               "キー操作(&K)…",
                               "回転キーの設定(&T)…",
                               "閉じる(&C)"};
    EXPECT_EQ(menu_texts(*menu), GetParam().japanese ? japanese : english);
    menu->close();
    pump();
}

TEST_P(QtTexts, TitleNotesAndPause) {
    QWidget* w = screen_window();
    ASSERT_NE(w, nullptr);
    // Refused, as 1280 by 864 exceeds the screen; the title gives the reason after the window's
    // own text.
    backend->display_command(window, DisplayCommand::scale_2);
    EXPECT_EQ(w->windowTitle(),
              expected("texts — 2× does not fit on the screen", "texts — 2倍は画面に収まりません"));
    // The backend is told of the pause directly; no program is paused. Only the start of the title
    // is compared, so a note may follow the pause.
    backend->pause_changed(true);
    EXPECT_TRUE(w->windowTitle().startsWith(expected("texts — Paused — ", "texts — 一時停止 — ")))
        << w->windowTitle().toStdString();
    // Fullscreen has to come first: in a window 3× would be refused like 2×. Here it is kept for
    // the return to a window, and its note is the only one in the title.
    backend->display_command(window, DisplayCommand::toggle_fullscreen);
    backend->display_command(window, DisplayCommand::scale_3);
    EXPECT_EQ(w->windowTitle(), expected("texts — Paused — 3× when back in a window",
                                         "texts — 一時停止 — ウィンドウに戻ると3倍"));
    backend->pause_changed(false);
    // The pause mark over the picture.
    EXPECT_EQ(QCoreApplication::translate("Canvas", "PAUSE"), expected("PAUSE", "一時停止\nPAUSE"));
}

TEST_P(QtTexts, ScreenshotNotSaved) {
    // The pictures folder is a file: nothing can be saved there.
    const test_support::ScratchHome home("window_player_texts");
    const std::string folder = home.path() + "/Pictures";
    // The temporary stream is closed at the end of the statement, so the file is there before the
    // screenshot is taken. A plain file in the folder's place blocks saving even for root, which
    // permissions would not.
    std::ofstream(folder) << "x";
    ::testing::internal::CaptureStderr();
    detail::take_screenshot(window);
    // Fetched before the ASSERT below can leave the test, because capturing lasts until this call.
    const std::string err = ::testing::internal::GetCapturedStderr();
    QWidget* w = screen_window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowTitle().startsWith(
        expected("texts — Screenshot not saved: ", "texts — スクリーンショットを保存できません: ")))
        << w->windowTitle().toStdString();
    const QString line =
        expected("screenshot not saved in %1: ", "スクリーンショットを %1 に保存できません: ")
            .arg(QString::fromStdString(folder));
    // Only the start is compared, as the reason after the colon comes from the system. The message
    // must be the first thing on stderr; a shorter output fails and is printed.
    EXPECT_EQ(QString::fromStdString(err).left(line.size()), line) << err;
}

TEST_P(QtTexts, KeysDialog) {
    QMenu* menu = open_menu();
    ASSERT_NE(menu, nullptr);
    // The entry is found by its text in the locale of the case, so a wrong translation leaves this
    // null and ends the test below.
    QAction* keys = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == expected("&Keys…", "キー操作(&K)…")) keys = a;
    ASSERT_NE(keys, nullptr);
    menu->close();
    keys->trigger();  // the dialog is made at once; a pump would wait, as the program is held by it
    QDialog* dialog = screen_window()->findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), expected("Keys", "キー操作 — Keys"));
    const QLabel* label = dialog->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(
        label->text().contains(expected("<td>pause, resume</td>", "<td>一時停止・再開 (pause, resume)</td>")))
        << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(expected("<b>Right-click</b>", "<b>右クリック</b>")));
    // Checks both directions: the Japanese word must be there in Japanese and must not slip into
    // the English dialog.
    EXPECT_EQ(label->text().contains(QStringLiteral("閉じる")), GetParam().japanese);
    // The gamepad's buttons, by what they give.
    EXPECT_TRUE(
        label->text().contains(expected("<b>d-pad left</b>, <b>left shoulder (LB)</b></td><td>as 4",
                                        "<b>十字キー左</b>, <b>左ショルダー (LB)</b></td><td>4 と同じ")))
        << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(expected("<b>Start</b>, <b>Back</b></td><td>as Pause",
                                                "<b>Start</b>, <b>Back</b></td><td>Pause と同じ")))
        << label->text().toStdString();
    dialog->close();
}

// Reaches the dialog as KeysDialog does: the menu is closed first, then the entry is triggered
// without a pump in between.
TEST_P(QtTexts, TurnKeysDialog) {
    QMenu* menu = open_menu();
    ASSERT_NE(menu, nullptr);
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == expected("&Turn keys…", "回転キーの設定(&T)…")) entry = a;
    ASSERT_NE(entry, nullptr);
    menu->close();
    entry->trigger();
    QDialog* dialog = screen_window()->findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), expected("Turn keys", "回転キー — Turn keys"));
    // Labels are collected as whole texts, and contains on a list matches a whole entry, not a
    // part of one.
    QStringList labels;
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        if (!l->text().isEmpty()) labels << l->text();
    EXPECT_TRUE(labels.contains(expected("Turn counter-clockwise (as 4):", "左に回す (4 と同じ):")))
        << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(expected("Gamepad", "ゲームパッド")));
    QStringList buttons;
    // currentText is the choice a box shows now, not its list of choices, so this checks what is
    // selected when the dialog opens.
    for (const QComboBox* box : dialog->findChildren<QComboBox*>()) buttons << box->currentText();
    EXPECT_TRUE(buttons.contains(expected("left shoulder (LB)", "左ショルダー (LB)")))
        << buttons.join(u'|').toStdString();
    // The key's name is the same in both languages, so it does not go through expected.
    EXPECT_TRUE(buttons.contains(QStringLiteral("4")));
    dialog->close();
}

// Five cases for each of the five TEST_P tests, 25 in all. Two set LANG alone, two let LC_ALL
// overrule it in either direction, and one lets LC_MESSAGES do so.
INSTANTIATE_TEST_SUITE_P(
    Locales, QtTexts,
    ::testing::Values(Locale{"Lang_en", nullptr, nullptr, "en_US.UTF-8", false},
                      Locale{"Lang_ja", nullptr, nullptr, "ja_JP.UTF-8", true},
                      Locale{"LcAll_en_over_Lang_ja", "en_US.UTF-8", nullptr, "ja_JP.UTF-8", false},
                      Locale{"LcAll_ja_over_Lang_en", "ja_JP.UTF-8", nullptr, "en_US.UTF-8", true},
                      Locale{"LcMessages_ja", nullptr, "ja_JP.UTF-8", "C.UTF-8", true}),
    [](const ::testing::TestParamInfo<Locale>& info) { return std::string(info.param.name); });

}  // namespace
