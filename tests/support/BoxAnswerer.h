#pragma once
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

// Answers the message boxes a test provokes, in order, and records what each showed.
class BoxAnswerer : public QObject {
  public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
        QString windowCaption;  // the main window's caption while the box was up
        bool windowEnabled;
    };
    // An answer: click a standard button, or do something else with the box.
    using Answer = std::function<void(QMessageBox& box)>;
    static Answer Click(QMessageBox::StandardButton button);
    static Answer PressKey(int key);

    BoxAnswerer(QWidget* mainWindow, std::vector<Answer> answers);

    std::vector<Seen> seen;
    // The texts of the boxes seen, for a failure's message.
    std::string SeenTexts() const {
        QStringList texts;
        for (const Seen& box : seen)
            texts << QStringLiteral("[%1] %2").arg(box.title, box.text);
        return texts.join(QStringLiteral(" / ")).toStdString();
    }

  private:
    void Poll();
    QWidget* mainWindow_;
    std::vector<Answer> answers_;
    QTimer timer_;
};
