#pragma once
#include <QImage>
#include <QWidget>

// An image control: shows the picture it holds at its top left corner, at the
// picture's device pixel ratio.
class TImage : public QWidget {
    Q_OBJECT
  public:
    explicit TImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    // Replaces the picture; with AutoSize the control takes the picture's size.
    void SetPicture(const QImage& picture);
    // The drawing surface: the held picture, made at the control's size and
    // device pixel ratio on first use or when it has another size or ratio.
    QImage& Canvas();

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    bool autoSize_ = false;
};
