#pragma once
#include <atomic>
#include <thread>

// What both worker threads share: made suspended, started once, asked to stop
// (the terminate request, then a wake of whatever the loop waits for) and joined.
// A subclass's destructor calls Stop first, so that its loop has ended before the
// members it uses go.
class TWorkerThread {
  public:
    TWorkerThread(const TWorkerThread&) = delete;
    TWorkerThread& operator=(const TWorkerThread&) = delete;

    void Start() {
        thread_ = std::thread([this] { Execute(); });
    }
    void Terminate() {
        terminated_ = true;
        Wake();
    }
    void Join() {
        if (thread_.joinable())
            thread_.join();
    }

  protected:
    TWorkerThread() = default;
    ~TWorkerThread() = default;

    // Stops and joins the thread if Close has not.
    void Stop() {
        if (thread_.joinable()) {
            Terminate();
            thread_.join();
        }
    }
    bool Terminated() const { return terminated_; }

  private:
    virtual void Execute() = 0;
    virtual void Wake() = 0;

    std::atomic<bool> terminated_ = false;
    std::thread thread_;
};
