#pragma once

#include <QDialog>
#include <QFont>

class ArtPicture;
class QCheckBox;
class QLabel;
class QPushButton;

// The base of the start-up windows (welcome screen, application selection, guide): a dialog
// of a fixed client size in the window font, whose FormShow runs on every show.
class StartDialog : public QDialog {
    Q_OBJECT
public:
    // The title bar has a close box; extraFlags adds to it.
    StartDialog(QWidget* parent, const QString& name, const QString& caption, QSize client,
                Qt::WindowFlags extraFlags);

protected:
    void showEvent(QShowEvent* event) override;
    // What every show does.
    virtual void FormShow() {}
};

// The welcome screen shown at start-up: the introduction page on the very first run, the
// choice page (new project, open project, program setup) on every later one. What the user
// chose is left in Shared.WelcomeChoice for the main window; the "Show Dialog" box decides
// whether the screen comes back at the next start.
class TWelc : public StartDialog {
    Q_OBJECT
public:
    explicit TWelc(QWidget* parent = nullptr);

    // What a choice button leaves in Shared.WelcomeChoice.
    enum Choice { NoChoice = 0, NewProjectChoice = 1, OpenProjectChoice = 2, SetupChoice = 3 };

    // Closes the window in every way it can close (buttons, Esc, the close box) and stores
    // "Show Dialog" as the start-up option.
    void done(int result) override;

    QWidget* Image1;         // the artwork on the left
    ArtPicture* ProgramIcon; // its picture
    QWidget* Panel4;         // the introduction page
    QWidget* Panel5;         // the choice page
    QLabel* MakerLabel;      // the maker's name on the introduction page
    ArtPicture* Image2;      // the small picture beside it
    QPushButton* ContinueButton;
    QPushButton* NewProjectButton;
    QPushButton* OpenProjectButton;
    QPushButton* ProgramSetupButton;
    QCheckBox* WelcBox;
    QPushButton* CloseButton;

protected:
    void FormShow() override;

private:
    void ContinueButtonClick();
    void choose(Choice choice);
    void buildIntroductionPage();
    void buildChoicePage();
};

// The look the start-up windows (welcome screen, application selection, guide) share.
namespace startlook {
// Arial (or its metric twin) at the given pixel size.
QFont font(int pixels = 13, bool bold = false);
// A heading in the program's dark blue.
QLabel* heading(QWidget* parent, const QString& text, int pixels = 18);
// A push button in the window font with its name and hint.
QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QString& hint);
// A "&Continue" button with its check picture right of the caption.
QPushButton* continueButton(QWidget* parent, const QString& hint);
} // namespace startlook
