#include "wizard/BoundEdit.h"

#include "calc/InputBinding.h"
#include "calc/WizardFields.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

#include <algorithm>

namespace {

// What reaches an edit of the wizard, however it arrives (typed, pasted, dropped, inserted):
// for a numeric field only what its key filter lets through, with a comma as its decimal
// point; for every edit no more typing than its limit, while a longer text from elsewhere (a
// project file's) is still shown and kept whole.
class TypingValidator : public QValidator {
public:
    TypingValidator(QLineEdit* edit, int maxLength, int fieldNumber)
        : QValidator(edit), limit(maxLength), field(fieldNumber) {}
    State validate(QString& input, int& cursor) const override {
        QString text = input;
        if (field != 0 && !filterFieldText(field, text))
            return Invalid;
        if (!holdTypingLimit(held, text, limit, &cursor))
            return Invalid;
        input = text;
        return Acceptable;
    }

    const int limit;
    const int field; // 1 .. 20 for A101 .. A120, 0 for a text
    // The edit's text before the edit being validated, kept as the text changes.
    mutable QString held;
};

} // namespace

// The edit's own length limit follows a longer text down as it is shortened, so that nothing
// can be typed into it until it fits; changing that limit also drops the edit's undo steps, so
// undo never brings back a text longer than the typing limit.
void setTypingLimit(QLineEdit* edit, int limit, int field) {
    auto* validator = new TypingValidator(edit, limit, field);
    edit->setValidator(validator);
    edit->setMaxLength(limit);
    QObject::connect(edit, &QLineEdit::textChanged, validator,
                     [edit, validator, limit](const QString& text) {
                         validator->held = text;
                         const int length = std::max(limit, static_cast<int>(text.size()));
                         if (edit->maxLength() == length)
                             return;
                         const int cursor = edit->cursorPosition();
                         edit->setMaxLength(length);
                         edit->setCursorPosition(cursor);
                     });
}

void showWhole(QLineEdit* edit, const QString& text) {
    const auto* validator = dynamic_cast<const TypingValidator*>(edit->validator());
    if (!validator) {
        edit->setText(text);
        return;
    }
    validator->held = text;
    edit->setMaxLength(std::max(validator->limit, static_cast<int>(text.size())));
    edit->setText(text);
}

BoundEdit::BoundEdit(int number, QWidget* parent) : QLineEdit(parent), n(number) {
    setObjectName(fieldName(number));
    setAccessibleName(fieldDescription(number));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Nothing reaches the field but what the key filter lets through: no pasting, no
    // dropping.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textEdited, this, [this] { typed = true; });
}

void BoundEdit::leave() {
    typed = false;
    emit left(n);
}

void BoundEdit::mousePressEvent(QMouseEvent* event) {
    // The middle button would paste the selection of another program.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void BoundEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void BoundEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Copy)) {
        event->ignore();
        return;
    }
    const QString text = event->text();
    // Keys that type nothing (arrows, Home, End, Delete, Tab) move and edit as usual.
    // A comma the filter takes goes on to the field's filter, which makes it the point.
    if (!text.isEmpty() && (text.size() != 1 || KEYLOCK(n, text.front()).isNull()) &&
        event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Return &&
        event->key() != Qt::Key_Enter && event->key() != Qt::Key_Escape &&
        event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab &&
        event->key() != Qt::Key_Delete) {
        event->accept(); // dropped
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void BoundEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window over the wizard (a message, a dialog) is not leaving the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        leave();
}
