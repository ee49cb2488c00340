#pragma once

#include <QLineEdit>

// One of the twenty numeric fields of the wizard (A101 .. A120). Its text is the field text
// of WizardFields: the edit only shows it and hands typing back. Typed characters pass the
// key filter; leaving the field runs its exit handler.
class BoundEdit : public QLineEdit {
    Q_OBJECT
public:
    BoundEdit(int number, QWidget* parent);
    int number() const { return n; }
    // The field is left: its exit handler runs (through left()).
    void leave();

    bool typed = false; // typed into since the field was shown or last left

signals:
    void left(int number);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int n;
};

// The most characters the user may type into an edit (field: the numeric field it is, or 0),
// and for a numeric field only what its key filter lets through, with a comma as its decimal
// point. A longer text from elsewhere (a project file's) is still shown and kept whole.
void setTypingLimit(QLineEdit* edit, int limit, int field = 0);
// Shows a text from elsewhere whole, however long it is.
void showWhole(QLineEdit* edit, const QString& text);
