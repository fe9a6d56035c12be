// wine-bridge: the far end of the COM ports of Windows test programs under Wine.
//
// Wine maps COMn to <links>/ports/COMn (scripts/wine-prefix). A test program
// connects here over TCP on the loopback and asks for a simulated servo or a bare
// pseudo-terminal on COMn; the link is made, and removed when the connection ends.
// Requests, one a line (replies "ok ..." or "error <hex text>"):
//   sim PORT ROLE FAULT SETTINGS FIRSTBYTE PACED   a servo-sim on COMn
//   status        exchanges, purges, closes, settings, received bytes, failure
//   pty PORT      a pseudo-terminal on COMn; the test holds its master
//   write HEX | read COUNT MS | packet 0|1 | packetstatus MS | closemaster
//   termios       the device side's flags and speed
//   stop          ends the simulator or the terminal
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "tools/servo-sim/ServoSim.h"
#include "tools/wine-bridge/BridgeProtocol.h"

using namespace servosim;

namespace {

using TClock = std::chrono::steady_clock;

// Set once in main before the first connection is accepted and only read afterwards, so the
// connection threads share it without a lock.
QString g_links;

// The text goes out in hex, so that spaces or line ends in it cannot break up the one-line reply.
std::string Error(const std::string& text) {
    return "error " + bridge::Hex(text);
}

// Cut down to whole milliseconds and never below 0, because a negative time-out would make poll
// wait without end. With 0.7 ms left it already gives 0, which Read and PacketStatus take as time
// up.
int RemainingMs(TClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
    return int(std::max<long long>(left.count(), 0));
}

// A bare pseudo-terminal linked as COMn; the connection holds its master and a
// spare descriptor of the device, so the program's close is no hang-up.
class Pty {
  public:
    ~Pty() { Close(); }

    // The link is made last, so a program that finds COMn finds a terminal already in raw mode.
    // The reply carries the device's path in hex.
    std::string Open(int port) {
        // Non-blocking, because Read, Write and PacketStatus try the call first and do their
        // waiting in poll, where it can be bounded.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // ptsname_r fills this local buffer; plain ptsname uses one static buffer that the threads
        // of other connections could overwrite.
        char name[128] = {};
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
            ::ptsname_r(master_, name, sizeof name) != 0)
            return Error(std::string("no pseudo-terminal: ") + std::strerror(errno));
        device_ = name;
        spare_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // Raw mode keeps the terminal from echoing, translating line ends or holding bytes back
        // until a line is complete, so binary data passes unchanged.
        termios tio{};
        if (spare_ < 0 || ::tcgetattr(spare_, &tio) != 0)
            return Error("cannot open the terminal's device");
        ::cfmakeraw(&tio);
        ::tcsetattr(spare_, TCSANOW, &tio);
        QDir().mkpath(g_links + QStringLiteral("/ports"));
        link_ = g_links + QStringLiteral("/ports/COM%1").arg(port);
        // A link left from an earlier run would make the new one fail, as QFile::link does not
        // replace an existing file.
        QFile::remove(link_);
        if (!QFile::link(QString::fromStdString(device_), link_))
            return Error("cannot link " + link_.toStdString());
        return "ok " + bridge::Hex(device_);
    }

    // A second link to the terminal, of the name given (UTF-8): the path it has.
    std::string Alias(const std::string& name) {
        // Close leaves device_ filled, so only master_ tells whether the terminal still exists.
        if (device_.empty() || master_ < 0)
            return Error("no pseudo-terminal");
        QFile::remove(alias_);
        alias_ = g_links + QStringLiteral("/ports/") + QString::fromStdString(name);
        QFile::remove(alias_);
        if (!QFile::link(QString::fromStdString(device_), alias_))
            return Error("cannot link " + alias_.toStdString());
        return "ok " + bridge::Hex(alias_.toStdString());
    }

    // May run again after "stop", from the destructor: cleared names and descriptors of -1 leave
    // the second call nothing to do. The links go before the descriptors, so no program can open
    // COMn in between and reach a dying terminal.
    void Close() {
        if (!link_.isEmpty())
            QFile::remove(link_);
        link_.clear();
        if (!alias_.isEmpty())
            QFile::remove(alias_);
        alias_.clear();
        if (master_ >= 0)
            ::close(master_);
        if (spare_ >= 0)
            ::close(spare_);
        master_ = spare_ = -1;
    }

    std::string Write(const std::vector<std::uint8_t>& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += std::size_t(n);
                continue;
            }
            // Reached when the terminal takes no more for now. The 1000 ms bound one wait without
            // progress, not the request as a whole.
            pollfd p{master_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0)
                return Error("the master does not take bytes");
        }
        return "ok";
    }

    // Collects up to count bytes within boundMs altogether. Running out of time is no error: if 4
    // of 10 bytes arrive, the reply is "ok" with those 4, so the caller has to check the length.
    std::string Read(std::size_t count, int boundMs) {
        std::vector<std::uint8_t> got;
        const auto deadline = TClock::now() + std::chrono::milliseconds(boundMs);
        while (got.size() < count) {
            std::uint8_t buffer[4096];
            // Asks for no more than is missing, so later bytes stay queued for the next request.
            // Packet mode adds 1 for the status byte: with 10 wanted and 4 held it reads at most
            // 7, of which 6 are data.
            const ssize_t n =
                ::read(master_, buffer, std::min(sizeof buffer, count - got.size() + packet_));
            if (n > 0) {
                // In packet mode each read starts with a status byte; data comes with 0.
                const std::size_t skip = packet_ ? 1 : 0;
                if (!packet_ || buffer[0] == 0)
                    got.insert(got.end(), buffer + skip, buffer + n);
                continue;
            }
            const int left = RemainingMs(deadline);
            if (left == 0)
                break;
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0)
                break;
            // While no descriptor of the device is open, poll returns at once with POLLHUP; the
            // short sleep keeps the loop from spinning until the deadline.
            if (p.revents & POLLHUP)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return "ok " + bridge::Hex(got);
    }

    std::string SetPacket(bool on) {
        int flag = on ? 1 : 0;
        if (::ioctl(master_, TIOCPKT, &flag) != 0)
            return Error("packet mode refused");
        // Changed only after the ioctl succeeded: Read cuts off a leading byte by it and would
        // lose data if the two disagreed.
        packet_ = on ? 1 : 0;
        return "ok";
    }

    // Joins the status bytes that arrive during boundMs by OR: a flush of the read queue
    // (TIOCPKT_FLUSHREAD, 1) and one of the write queue (TIOCPKT_FLUSHWRITE, 2) give 3. Packet
    // mode must be on, as otherwise the first byte of a read is data. Data arriving meanwhile is
    // read and dropped.
    std::string PacketStatus(int boundMs) {
        int status = 0;
        const auto deadline = TClock::now() + std::chrono::milliseconds(boundMs);
        for (;;) {
            std::uint8_t buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                status |= buffer[0];
                continue;
            }
            const int left = RemainingMs(deadline);
            if (left == 0)
                break;
            pollfd p{master_, POLLIN | POLLPRI, 0};
            if (::poll(&p, 1, left) <= 0)
                break;
        }
        return "ok " + std::to_string(status);
    }

    // Unlike Close it keeps the links, so COMn still has its name while the terminal behind it is
    // hung up.
    std::string CloseMaster() {
        if (master_ >= 0)
            ::close(master_);
        if (spare_ >= 0)
            ::close(spare_);
        // Keeps a later Close from closing descriptor numbers that may by then belong to another
        // connection.
        master_ = spare_ = -1;
        return "ok";
    }

    // On Linux the master answers tcgetattr with the device side's settings, so this shows what
    // the program has set there. The reply gives input, output, control and local flags, then both
    // speeds as speed_t values.
    std::string Termios() {
        termios t{};
        if (master_ < 0 || ::tcgetattr(master_, &t) != 0)
            return Error("no terminal");
        return "ok " + std::to_string(t.c_iflag) + " " + std::to_string(t.c_oflag) + " " +
               std::to_string(t.c_cflag) + " " + std::to_string(t.c_lflag) + " " +
               std::to_string(::cfgetispeed(&t)) + " " + std::to_string(::cfgetospeed(&t));
    }

    bool IsOpen() const { return !link_.isEmpty(); }

  private:
    int master_ = -1;
    int spare_ = -1;
    int packet_ = 0;
    std::string device_;
    QString link_;
    QString alias_;
};

std::string SimStart(ServoSim& sim, const std::vector<std::string>& w) {
    if (w.size() != 7)
        return Error("sim needs six values");
    SimOptions o;
    bool ok = false;
    o.port = QString::fromStdString(w[1]).toInt(&ok);
    const auto role = RoleFromName(QString::fromStdString(w[2]));
    const auto fault = FaultFromName(QString::fromStdString(w[3]));
    const auto settings = SettingsFromText(QString::fromStdString(w[4]));
    const int first = QString::fromStdString(w[5]).toInt();
    // The first byte is still an int here, so 256 is refused; cast to a byte at once it would have
    // passed as 0.
    if (!ok || !role || !fault || !settings || first < 0 || first > 0xFF)
        return Error("bad sim request");
    o.role = *role;
    o.fault = *fault;
    o.settings = *settings;
    o.firstByte = std::uint8_t(first);
    o.paced = w[6] == "1";
    o.folder = g_links;
    QString error;
    if (!sim.Start(o, &error))
        return Error(error.toStdString());
    return "ok " + bridge::Hex(sim.DevicePath().toStdString());
}

std::string SimStatusLine(const ServoSim& sim) {
    const SimStatus s = sim.Status();
    return "ok " + std::to_string(s.exchanges) + " " + std::to_string(s.receivePurges) + " " +
           std::to_string(s.portCloses) + " " + SettingsText(s.settings).toStdString() + " " +
           bridge::Hex(s.received) + " " + bridge::Hex(s.failure.toStdString()) + " " +
           (sim.Running() ? "1" : "0") + " " + (s.sending ? "1" : "0") + " " +
           std::to_string(s.sent);
}

// Runs in a thread of its own for each connection and answers one request before taking the next,
// so pty needs no lock. Connections must use different port numbers for their terminals, since
// Pty::Open replaces a link that is already there.
void Serve(int client) {
    ServoSim sim;
    Pty pty;
    std::string pending;
    for (;;) {
        std::size_t end;
        // One read can end inside a line or bring several. From "status\nst" the first pass takes
        // "status" and keeps "st" until its line end arrives; complete lines already held are
        // answered before reading again.
        while ((end = pending.find('\n')) == std::string::npos) {
            char buffer[4096];
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(client);
                return;  // the program ended: sim and pty go with it
            }
            pending.append(buffer, std::size_t(n));
        }
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto w = bridge::Words(line);
        std::string reply;
        const std::string& verb = w[0];
        if (verb == "sim") {
            reply = SimStart(sim, w);
        } else if (verb == "status") {
            reply = SimStatusLine(sim);
        } else if (verb == "stop") {
            sim.Stop();
            pty.Close();
            reply = "ok";
        } else if (verb == "pty" && w.size() == 2) {
            reply = pty.Open(std::atoi(w[1].c_str()));
        } else if (verb == "alias" && w.size() == 2) {
            reply = pty.Alias(bridge::UnhexText(w[1]));
        } else if (verb == "write" && w.size() == 2) {
            const auto bytes = bridge::Unhex(w[1]);
            reply = bytes ? pty.Write(*bytes) : Error("bad hex");
        } else if (verb == "read" && w.size() == 3) {
            reply = pty.Read(std::size_t(std::atol(w[1].c_str())), std::atoi(w[2].c_str()));
        } else if (verb == "packet" && w.size() == 2) {
            reply = pty.SetPacket(w[1] == "1");
        } else if (verb == "packetstatus" && w.size() == 2) {
            reply = pty.PacketStatus(std::atoi(w[1].c_str()));
        } else if (verb == "closemaster") {
            reply = pty.CloseMaster();
        } else if (verb == "termios") {
            reply = pty.Termios();
        } else {
            // Also reached by a known verb with the wrong number of words, such as "read 10"
            // without its time.
            reply = Error("unknown request: " + line);
        }
        reply += '\n';
        if (::send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) {
            ::close(client);
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wine-bridge LINKS-FOLDER PORT-FILE\n");
        return 2;
    }
    g_links = QString::fromLocal8Bit(argv[1]);
    ::signal(SIGPIPE, SIG_IGN);
    // Ends with the script that started it, however that ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one; getsockname then writes it into address,
    // from where it goes to the port file.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 16) != 0 ||
        ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("wine-bridge");
        return 1;
    }
    // Written beside and renamed, so a reader never sees half a number.
    const std::string portFile = argv[2];
    const std::string temporary = portFile + ".tmp";
    if (FILE* f = std::fopen(temporary.c_str(), "w")) {
        std::fprintf(f, "%d\n", ntohs(address.sin_port));
        std::fclose(f);
        std::rename(temporary.c_str(), portFile.c_str());
    }
    for (;;) {
        const int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // The thread owns client and closes it. Nobody joins it: the loop has no exit, so main
        // does not return while connections are served.
        std::thread(Serve, client).detach();
    }
}
