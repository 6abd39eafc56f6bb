"""Running the engine with standard input a pseudo-terminal that never ends, as
when a tester or a user starts it from a terminal: an engine that read it
without being asked to would wait until the time-out."""
import os
import pty
import subprocess


def run_on_terminal(args, send=b"", timeout=120):
    """(status, stdout, stderr) of the command; status None when it did not end within the time-out."""
    controller, terminal = pty.openpty()
    proc = subprocess.Popen(args, stdin=terminal, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(terminal)
    try:
        if send:
            os.write(controller, send)
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            return None, out, err
    finally:
        os.close(controller)
    return proc.returncode, out, err
