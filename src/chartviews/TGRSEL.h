#pragma once

#include "widgets/WindowContent.h"

#include <QDialog>

#include <array>

class QLabel;
class QFrame;
class QPushButton;

// The graph type chooser: six pictures of the chart kinds, a frame around the current one.
// Clicking a picture sets the graph type at once; the wizard shows it when the chooser
// closes. From the keyboard: Tab and the arrow keys move between the pictures, Enter or Space
// chooses one.
class TGRSEL : public QDialog {
    Q_OBJECT
public:
    explicit TGRSEL(QWidget* parent = nullptr, WindowContent content = WindowContent::Built);
    // Builds the content at its first show.
    void setVisible(bool visible) override;

    // The picture of graph type 1..6 (objectName Picture1 .. Picture6) and its frame.
    QLabel* picture(int graphType) const;
    QFrame* frame(int graphType) const;
    QPushButton* closeButton() const { return CloseButton; }

    void FormShow();
    void PictureClick(int graphType);
    void CloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildContent();
    bool built = false;
    void showFrameOfGraphType();
    // A key on the picture of a graph type; true when it was the picture's.
    bool pictureKey(int graphType, int key);
    void refreshPictures();

    std::array<QLabel*, 6> pictures{};
    std::array<QFrame*, 6> frames{};
    QPushButton* CloseButton = nullptr;
};
