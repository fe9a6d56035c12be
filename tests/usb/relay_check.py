#!/usr/bin/python3
"""The USB session's relay against a real simulator, without QEMU: a unix socket
stands for QEMU's end. Shows that another program at the simulator's terminal
(one that sets VMIN 0 and reads, or kestrune-cli opening it) is kept out or does
not pass for the simulator's end, and that a real end of either side is one line
naming what ended and where its log is.

relay_check.py SERVO-SIM KESTRUNE-CLI LOG-FOLDER

Prints "ok:" or "FAIL:" a case and "N passed, N failed"; exits 1 on any failure.
"""

import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import time

import usb_session
from usb_session import READ_REQUEST, SIM_A, CheckError, Relay, Simulator, block

BOUND = 10.0  # seconds for anything awaited; only proves there is no hang


def wait(condition, seconds=BOUND):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return condition()


class Rig:
    """A simulator, a relay and the socket QEMU would hold."""

    def __init__(self, sim_exe, logs, name, scratch):
        self.children = []
        self.sim = Simulator(sim_exe, os.path.join(logs, name), SIM_A, self.children)
        path = os.path.join(scratch, name + ".sock")
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.bind(path)
        server.listen(1)
        self.relay = Relay(name, path, self.sim, os.path.join(logs, name, "relay.log"))
        self.qemu, _ = server.accept()
        server.close()
        self.qemu.settimeout(0.1)

    def exchange(self):
        """A read request through the relay; the bytes that came back."""
        self.qemu.sendall(bytes([READ_REQUEST]))
        got = b""
        deadline = time.monotonic() + BOUND
        while len(got) < 14 and time.monotonic() < deadline and not self.relay.failure:
            try:
                got += self.qemu.recv(64)
            except socket.timeout:
                pass
        return list(got)

    def close(self):
        self.relay.stop()
        self.qemu.close()
        for child in self.children:
            child.kill()


# Another program at the simulator's terminal: VMIN and VTIME 0, reading all the
# while, as a program that reached it through a stale link would; ended by SIGTERM
# as a killed program, its settings left as they are.
SECOND = r"""
import os, signal, sys, termios
taken = 0
def end(*_):
    print(f"took {taken}", flush=True)
    os._exit(0)
signal.signal(signal.SIGTERM, end)
try:
    fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
except OSError as error:
    print(f"refused {error.errno}", flush=True)
    sys.exit(0)
attrs = termios.tcgetattr(fd)
attrs[3] &= ~(termios.ICANON | termios.ECHO)
attrs[6][termios.VMIN] = 0
attrs[6][termios.VTIME] = 0
termios.tcsetattr(fd, termios.TCSANOW, attrs)
print("in", flush=True)
while True:
    try:
        taken += len(os.read(fd, 64))
    except BlockingIOError:
        pass
"""


def sent(sim):
    """The bytes the simulator has sent, from its log."""
    with open(sim.log, errors="replace") as f:
        return sum(len(line.split("] tx ", 1)[1].split()) for line in f if "] tx " in line)


def idle(relay):
    """The relay has passed on all it read."""
    with relay.lock:
        return relay.counts["down"] >= relay.arrived_down


def case_second_reader(rig, problems):
    second = subprocess.Popen([sys.executable, "-c", SECOND, rig.sim.pty],
                              stdout=subprocess.PIPE, text=True)
    first = second.stdout.readline().split()
    if first[:1] == ["refused"]:
        # An ordinary user: the relay's TIOCEXCL keeps every other opener out.
        second.wait()
        if first[1:] != ["16"]:  # EBUSY
            problems.append(f"the second opener failed otherwise: errno {first[1:]}")
        return "kept out by TIOCEXCL"
    try:
        for _ in range(6):  # many bytes, each one raced for
            before = sent(rig.sim)
            rig.relay.mark()
            rig.qemu.sendall(bytes([READ_REQUEST]))
            wait(lambda: rig.relay.failure or sent(rig.sim) >= before + 14)
            wait(lambda: rig.relay.failure or idle(rig.relay))
    finally:
        second.terminate()
        taken = second.communicate(timeout=BOUND)[0].strip()
    if rig.relay.failure:
        problems.append(f"the relay took it for an end: {rig.relay.failure}")
    if not rig.sim.child.alive():
        problems.append(f"the simulator {rig.sim.child.state()}")
    # Once it has gone, the line is whole again: the relay set its settings back.
    while True:
        try:
            if not rig.qemu.recv(64):
                break
        except socket.timeout:
            break
    expected = [READ_REQUEST] + block(SIM_A)
    got = rig.exchange()
    if got != expected:
        problems.append(f"after the second reader: {got}, expected {expected}")
    return f"root passes TIOCEXCL; it {taken} bytes"


def case_program_kept_out(rig, cli, problems):
    rig.sim.mark()
    run = subprocess.run([cli, "read", "--port", rig.sim.pty, "--json"], capture_output=True,
                         text=True, timeout=60, env=dict(os.environ, LANG="C.UTF-8"))
    error = {}
    try:
        error = json.loads(run.stdout.strip().splitlines()[-1]).get("error", {})
    except (ValueError, IndexError, AttributeError):
        pass
    if run.returncode != 3 or error.get("code") != "port-busy":
        problems.append(f"kestrune-cli on the relay's terminal: exit {run.returncode}, "
                        f"{run.stdout.strip()!r} {run.stderr.strip()!r}; expected exit 3 "
                        "port-busy")
    if rig.sim.received():
        problems.append(f"the simulator heard it: {rig.sim.received()}")
    if rig.relay.failure:
        problems.append(f"the relay failed: {rig.relay.failure}")


def case_simulator_ends(rig, problems):
    rig.exchange()
    rig.sim.child.proc.send_signal(signal.SIGKILL)
    if not wait(lambda: rig.relay.failure):
        problems.append("the relay did not notice the simulator's end")
        return
    for part in ("hung up", "has ended (signal 9)", rig.sim.log, rig.relay.log_path):
        if part not in rig.relay.failure:
            problems.append(f"{part!r} not in {rig.relay.failure!r}")


def case_qemu_closes(rig, problems):
    rig.qemu.close()
    if not wait(lambda: rig.relay.failure):
        problems.append("the relay did not notice the socket's end")
        return
    for part in ("QEMU closed the socket of", rig.relay.log_path):
        if part not in rig.relay.failure:
            problems.append(f"{part!r} not in {rig.relay.failure!r}")
    if not rig.sim.child.alive():
        problems.append(f"the simulator {rig.sim.child.state()}")


def main():
    sim_exe, cli, logs = sys.argv[1:4]
    passed = failed = 0
    cases = (
        ("a second program at the simulator's terminal, VMIN 0 and reading, is no end",
         case_second_reader),
        ("kestrune-cli on the relay's terminal is told the port is busy",
         lambda rig, problems: case_program_kept_out(rig, cli, problems)),
        ("the simulator killed: one line, its signal and its log", case_simulator_ends),
        ("QEMU's socket closed: one line naming it and the relay's log", case_qemu_closes),
    )
    with tempfile.TemporaryDirectory() as scratch:
        for number, (title, case) in enumerate(cases, 1):
            problems = []
            rig = None
            note = None
            try:
                rig = Rig(sim_exe, logs, f"relay{number}", scratch)
                note = case(rig, problems)
            except (CheckError, OSError, subprocess.SubprocessError) as error:
                problems.append(f"{type(error).__name__}: {error}")
            finally:
                if rig:
                    rig.close()
            if problems:
                failed += 1
                print(f"FAIL: relay: {title}: " + "; ".join(problems), flush=True)
            else:
                passed += 1
                print(f"ok: relay: {title}" + (f" ({note})" if note else ""), flush=True)
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
