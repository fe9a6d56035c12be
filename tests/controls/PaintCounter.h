/*
 * Watches a widget from outside through an event filter, tallying its paints from construction
 * until the counter is destroyed.
 */
#pragma once
#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
  public:
    explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return count_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count_;
        // False lets the event go on to the widget, so it still paints.
        return false;
    }

  private:
    int count_ = 0;
};
