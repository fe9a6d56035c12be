#pragma once
#include <QByteArray>
#include <QTemporaryDir>
#include <chrono>
#include <string>

#include "platform/comm/UniqueFd.h"

// A pseudo-terminal pair whose device is linked as ports/COMn in a temporary
// program folder, so that the component opens it as COMn. The test holds the
// master side (the far end of the line) and a spare descriptor of the device, so
// that the master does not see a hang-up each time the component closes it.
class TPtyPort {
  public:
    explicit TPtyPort(int portNo = 3);
    ~TPtyPort();  // puts the program folder back
    TPtyPort(const TPtyPort&) = delete;
    TPtyPort& operator=(const TPtyPort&) = delete;

    int PortNo() const { return portNo_; }
    const std::string& DevicePath() const { return devicePath_; }
    QString Folder() const { return folder_.path(); }
    int Master() const { return master_.Get(); }

    void Write(const QByteArray& bytes);
    // Reads from the master until count bytes have come or the bound has passed.
    QByteArray Read(int count, std::chrono::milliseconds bound = std::chrono::seconds(10));
    // Packet mode: every read of the master starts with a status byte that shows
    // the device side's purges.
    void SetPacketMode(bool on);
    // The status bits of the packets that come within the bound.
    int ReadPacketStatus(std::chrono::milliseconds bound);
    // The far end goes away: the device side sees a hang-up.
    void CloseMaster();

  private:
    int portNo_;
    QTemporaryDir folder_;
    TUniqueFd master_;
    TUniqueFd spare_;
    std::string devicePath_;
};
