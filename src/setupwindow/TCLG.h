#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// "Company Logo, Size 250 x 100 pixels": shows the company logo of the program setup, lets the
// user pick another picture file and accepts it only when the picture can be read. It works
// on Setup.CustomLogoFile directly: OK with a loaded picture keeps the chosen name, every
// other way out restores the name it found on opening. Nothing is written to the store here.
class TCLG : public QDialog {
    Q_OBJECT
public:
    explicit TCLG(QWidget* parent = nullptr);

    QString LogoNameAtOpen;
    bool LogoLoaded = false;
    bool LogoAccepted = false; // read by the caller after the dialog closed

    QLabel* LG1;
    QPushButton* SpeedButton1; // "&Ok"
    QPushButton* SpeedButton3; // "&Select File"
    QPushButton* SpeedButton2; // "&Cancel"

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override; // Esc: as Cancel

private:
    // Loads the file into LG1; false (warning shown, LG1 empty) when it is no readable picture.
    bool loadLogo(const QString& fileName);
};
