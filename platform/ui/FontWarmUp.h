#pragma once
#include <QFont>
#include <QString>
#include <thread>

// Starts the font work that lies ahead of the first caption on a thread of its
// own, while the main thread is busy elsewhere:
//  - on construction, fontconfig's configuration, loaded while the application
//    object connects to the display (mostly waiting);
//  - with Prepare, once the application object exists, the fallback families
//    of each script of a sample text, which Qt works out from fontconfig's rules
//    for every font engine of a family list and keeps for all threads.
// Wait() joins the thread (the destructor too); it must end before the
// application object does. Without a thread Qt does the same work when it first
// needs it. Only Linux does this; elsewhere all three do nothing.
class TFontWarmUp {
  public:
    TFontWarmUp();
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp&) = delete;
    TFontWarmUp& operator=(const TFontWarmUp&) = delete;
    void Prepare(const QFont& font, const QString& sample);
    void Wait();

  private:
    std::thread thread_;
};
