#pragma once
#include <thread>

// Loads the system's font configuration on a thread of its own while the
// application object connects to the display, which is mostly waiting: the
// first caption measured then finds the fonts listed already. Wait() joins the
// thread (the destructor too); Qt loads the configuration itself when no thread
// could be started. Only Linux loads it this way; elsewhere both do nothing.
class TFontWarmUp {
  public:
    TFontWarmUp();
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp&) = delete;
    TFontWarmUp& operator=(const TFontWarmUp&) = delete;
    void Wait();

  private:
    std::thread thread_;
};
