// The turn keys dialog and the names of keys and pad buttons it shows.
#include "platform/qt/turn_keys_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace platform::qt {

namespace {

// Builds a dialog of four combo boxes, a key and a pad button for either turn direction, and turns
// key codes and buttons into text. Each entry carries its code as item data, so choices are set
// and read by value and never by position or translated text. Any change of choice runs check(),
// which shows the reason and disables OK while a pair clashes. This table is indexed by
// PadButton's numeric value, so its order must follow that enum. The entries are only marked for
// translation here and looked up when asked for.
constexpr std::array<const char*, pad_button_count> button_texts{
    QT_TRANSLATE_NOOP("TurnKeys", "A"),
    QT_TRANSLATE_NOOP("TurnKeys", "B"),
    QT_TRANSLATE_NOOP("TurnKeys", "X"),
    QT_TRANSLATE_NOOP("TurnKeys", "Y"),
    QT_TRANSLATE_NOOP("TurnKeys", "Back"),
    QT_TRANSLATE_NOOP("TurnKeys", "Guide"),
    QT_TRANSLATE_NOOP("TurnKeys", "Start"),
    QT_TRANSLATE_NOOP("TurnKeys", "left stick (pressed)"),
    QT_TRANSLATE_NOOP("TurnKeys", "right stick (pressed)"),
    QT_TRANSLATE_NOOP("TurnKeys", "left shoulder (LB)"),
    QT_TRANSLATE_NOOP("TurnKeys", "right shoulder (RB)"),
    QT_TRANSLATE_NOOP("TurnKeys", "d-pad up"),
    QT_TRANSLATE_NOOP("TurnKeys", "d-pad down"),
    QT_TRANSLATE_NOOP("TurnKeys", "d-pad left"),
    QT_TRANSLATE_NOOP("TurnKeys", "d-pad right"),
};

// Selects the entry whose data is VALUE.
void select(QComboBox* box, int value) {
    // findData gives -1 for a value not on offer. Passing that on would clear the box, and
    // chosen() would then read 0, so the old choice stays instead.
    const int i = box->findData(value);
    if (i >= 0) box->setCurrentIndex(i);
}

}  // namespace

QString pad_button_text(PadButton button) {
    const auto i = static_cast<std::size_t>(button);
    // A value beyond the table gives an empty string instead of reading past its end.
    return i < button_texts.size() ? QCoreApplication::translate("TurnKeys", button_texts[i]) : QString();
}

// Works for keys whose virtual-key code equals their character code, as with letters and digits:
// 74 gives "J" and 52 gives "4".
QString turn_key_text(int virtual_key) {
    return QString(QChar(virtual_key));
}

TurnKeysDialog::TurnKeysDialog(const TurnKeys& current, QWidget* parent)
    : QDialog(parent),
      m_key_ccw(new QComboBox(this)),
      m_key_cw(new QComboBox(this)),
      m_pad_ccw(new QComboBox(this)),
      m_pad_cw(new QComboBox(this)),
      m_problem(new QLabel(this)) {
    setWindowTitle(QCoreApplication::translate("TurnKeys", "Turn keys"));
    for (QComboBox* box : {m_key_ccw, m_key_cw}) {
        for (const int key : choosable_keys()) box->addItem(turn_key_text(key), key);
    }
    for (QComboBox* box : {m_pad_ccw, m_pad_cw}) {
        for (const PadButton b : choosable_pad_buttons())
            box->addItem(pad_button_text(b), static_cast<int>(b));
    }
    // Made without a parent: addLayout below hands it to the dialog's layout, which also makes the
    // bare labels children of the dialog.
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QCoreApplication::translate("TurnKeys", "Keyboard")), 0, 1);
    grid->addWidget(new QLabel(QCoreApplication::translate("TurnKeys", "Gamepad")), 0, 2);
    grid->addWidget(new QLabel(QCoreApplication::translate("TurnKeys", "Turn counter-clockwise (as 4):")), 1,
                    0);
    grid->addWidget(m_key_ccw, 1, 1);
    grid->addWidget(m_pad_ccw, 1, 2);
    grid->addWidget(new QLabel(QCoreApplication::translate("TurnKeys", "Turn clockwise (as 6):")), 2, 0);
    grid->addWidget(m_key_cw, 2, 1);
    grid->addWidget(m_pad_cw, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto* note = new QLabel(QCoreApplication::translate(
        "TurnKeys",
        "Keys and buttons not chosen here keep what they do: the game's own turn keys, the "
        "d-pad's left and right."));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(m_problem);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::RestoreDefaults)
        ->setText(QCoreApplication::translate("TurnKeys", "&Defaults"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This button has neither the accept nor the reject role, so the dialog stays open and the
    // defaults count only once OK is pressed.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] { show_choice(TurnKeys{}); });
    layout->addWidget(buttons);
    // Connected after filling, because the first addItem already changes a box's index and would
    // run check() on half-filled boxes.
    for (QComboBox* box : {m_key_ccw, m_key_cw, m_pad_ccw, m_pad_cw})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { check(); });
    show_choice(current);
}

void TurnKeysDialog::show_choice(const TurnKeys& turn_keys) {
    const TurnKeys t = usable(turn_keys);
    select(m_key_ccw, t.key_ccw);
    select(m_key_cw, t.key_cw);
    select(m_pad_ccw, static_cast<int>(t.pad_ccw));
    select(m_pad_cw, static_cast<int>(t.pad_cw));
    // Needed although the boxes are connected: no signal comes when the selections already match,
    // and the problem label and OK must still be set.
    check();
}

TurnKeys TurnKeysDialog::chosen() const {
    TurnKeys t;
    t.key_ccw = m_key_ccw->currentData().toInt();
    t.key_cw = m_key_cw->currentData().toInt();
    t.pad_ccw = static_cast<PadButton>(m_pad_ccw->currentData().toInt());
    t.pad_cw = static_cast<PadButton>(m_pad_cw->currentData().toInt());
    return t;
}

// Compares key with key and button with button. If both pairs clash, the key message shows first
// and the button message follows once the keys differ.
void TurnKeysDialog::check() {
    const TurnKeys t = chosen();
    QString problem;
    if (t.key_ccw == t.key_cw) {
        problem = QCoreApplication::translate("TurnKeys", "One key cannot turn both ways.");
    } else if (t.pad_ccw == t.pad_cw) {
        problem = QCoreApplication::translate("TurnKeys", "One button cannot turn both ways.");
    }
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    if (m_ok != nullptr) m_ok->setEnabled(problem.isEmpty());
}

}  // namespace platform::qt
