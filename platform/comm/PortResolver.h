#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/comm/PortSurvey.h"

// Which Linux device a port number "COMn" stands for.
//
//   1. A symbolic link ports/COMn in the program's folder names the device; a
//      dangling link still decides: that device, missing.
//   2. Otherwise COMn is the n-th serial device of the machine that has hardware
//      behind it: first the built-in UARTs whose driver reports a UART type
//      (class/tty/ttyS*/type not 0), by number; then the USB and ACM adapters in
//      the order of their serial/by-id names, which stay the same across
//      re-plugging and reboots; then adapters that have no by-id name, by name.
//   3. The kernel's active console is never chosen this way: reconfiguring it
//      would cut the machine off its console.
//   4. No such device: COMn is missing.
//
// Nothing here opens a device. The roots of the machine's device tree are a
// parameter, so that a fake tree can stand in for them. A tree with unreadable
// entries, link loops or odd names gives a result or "missing", never a hang.

struct TDeviceTree {
    std::string sysRoot = "/sys";
    std::string devRoot = "/dev";
};

// The tree that Open and the port survey look at: the machine's own, unless a
// test points them at a fake one.
TDeviceTree MachineDeviceTree();
void SetMachineDeviceTree(const TDeviceTree& tree);

struct TResolvedPort {
    int number = 0;
    std::string device;      // the path to open; empty: missing
    std::string byIdName;    // its serial/by-id name; may be empty
    std::string linkTarget;  // what ports/COMn points to, when that link decided
};

TResolvedPort ResolveComPort(int number, const std::string& programFolder,
                             const TDeviceTree& tree = {});

// COM1 to COMcount at once, with one look at the device tree.
std::vector<TResolvedPort> ResolveComPorts(int count, const std::string& programFolder,
                                           const TDeviceTree& tree = {});

// The devices of rule 2, in COMn order (the first is COM1 when no link decides).
std::vector<std::string> SerialDevicesWithHardware(const TDeviceTree& tree = {});

// What opening the device would meet. It does not open the device, because an
// open raises DTR and RTS on real hardware, which some devices take as a reset:
// the state comes from the file's type (only a terminal device is a port, as
// KindOfPath tells), its permissions and the machine's table of file locks. A
// holder that keeps others out only with TIOCEXCL shows as free here; Open
// still finds it.
TPortState ProbePortState(const std::string& device);

// Whether the character device rdev is a USB serial adapter (a USB serial
// converter or an ACM modem) according to the device tree.
bool IsUsbSerialDevice(dev_t rdev, const TDeviceTree& tree = {});
