#!/usr/bin/env python3
"""Compares the curves of zan-curve with scipy.signal and the audio EQ
cookbook: every filter code on a table of corners, gains and Q values, and
every slope code on both sides against Butterworth, magnitude-normalised
Bessel and Linkwitz-Riley (squared Butterworth) designs in second-order
sections. Magnitude in dB, phase in units of 10 degrees compared modulo 36,
both only where the reference is above -100 dB.

usage: curve_oracle.py PATH_TO_ZAN_CURVE
"""
import math
import subprocess
import sys

import numpy as np
from scipy import signal

FS = 96000.0
POINTS = 4096
GRID = 10.0 ** (math.log10(FS / 2) * np.arange(POINTS) / POINTS)
FLOOR_DB = -100.0
UNITS_PER_RADIAN = 18.0 / math.pi

# Sections are exact designs in double precision: only rounding remains.
SECTION_DB = 1e-6
SECTION_UNITS = 1e-6
# The slope tables hold the prototype coefficients rounded to four or five
# digits and stored in single precision; that rounding is all these allow.
SLOPE_DB = 0.01
SLOPE_UNITS = 0.005

TOOL = sys.argv[1]
failures = []


def run(*args):
    out = subprocess.run([TOOL, *map(str, args)], capture_output=True, text=True, check=True).stdout.split()
    if len(out) != POINTS:
        raise RuntimeError(f"{args}: {len(out)} values")
    return np.array([float(v) for v in out])


def ba_response(b, a):
    return signal.freqz(b, a, worN=GRID, fs=FS)[1]


def sos_response(sos):
    return signal.sosfreqz(sos, worN=GRID, fs=FS)[1]


def check(name, args, h, db_tol, units_tol, phase_offset=0.0):
    """Compares magnitude and phase of zan-curve ARGS with the response H."""
    ref_db = 20.0 * np.log10(np.maximum(np.abs(h), 1e-300))
    valid = ref_db > FLOOR_DB
    mag = run(*args)
    err_db = np.max(np.abs(mag - ref_db)[valid])
    phase = run(*args, "--phase")
    ref_units = np.angle(h) * UNITS_PER_RADIAN + phase_offset
    diff = np.mod(phase - ref_units + 18.0, 36.0) - 18.0
    err_units = np.max(np.abs(diff)[valid])
    ok = err_db <= db_tol and err_units <= units_tol
    print(f"{'ok  ' if ok else 'FAIL'} {name}: {err_db:.3g} dB, {err_units:.3g} units")
    if not ok:
        failures.append(name)


# ---- the audio EQ cookbook, written as it is published (w0, alpha, A)
def cookbook(kind, f0, gain_db, q):
    w0 = 2.0 * math.pi * f0 / FS
    cw, sw = math.cos(w0), math.sin(w0)
    alpha = sw / (2.0 * q)
    A = 10.0 ** (gain_db / 40.0)
    if kind == "peak":
        b = [1 + alpha * A, -2 * cw, 1 - alpha * A]
        a = [1 + alpha / A, -2 * cw, 1 - alpha / A]
    elif kind == "lowshelf":
        r = 2 * math.sqrt(A) * alpha
        b = [A * ((A + 1) - (A - 1) * cw + r), 2 * A * ((A - 1) - (A + 1) * cw), A * ((A + 1) - (A - 1) * cw - r)]
        a = [(A + 1) + (A - 1) * cw + r, -2 * ((A - 1) + (A + 1) * cw), (A + 1) + (A - 1) * cw - r]
    elif kind == "highshelf":
        r = 2 * math.sqrt(A) * alpha
        b = [A * ((A + 1) + (A - 1) * cw + r), -2 * A * ((A - 1) + (A + 1) * cw), A * ((A + 1) + (A - 1) * cw - r)]
        a = [(A + 1) - (A - 1) * cw + r, 2 * ((A - 1) - (A + 1) * cw), (A + 1) - (A - 1) * cw - r]
    elif kind == "lpf":
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "hpf":
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "bpf":  # constant 0 dB peak gain
        b = [alpha, 0.0, -alpha]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "apf":
        b = [1 - alpha, -2 * cw, 1 + alpha]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    else:
        raise ValueError(kind)
    return ba_response(b, a)


def warped_corner(f, factor):
    """The corner whose pre-warped tan(pi f / fs) is FACTOR times that of F."""
    return FS / math.pi * math.atan(math.tan(math.pi * f / FS) * factor)


# The processor's peak takes its Q at the boost's (or cut's) own bandwidth:
# it is the cookbook peak with Q scaled by 10^(-|g|/40). Its shelves put the
# corner where the cookbook's poles are scaled by the fourth root of the
# linear gain: tan(pi f'/fs) = tan(pi f/fs) * 10^(+-|g|/80), same Q.
def section_reference(code, f, g, q):
    if code == 1:
        return cookbook("peak", f, g, q * 10.0 ** (-abs(g) / 40.0)), 0.0
    if code == 2:
        return cookbook("lowshelf", warped_corner(f, 10.0 ** (abs(g) / 80.0)), g, q), 0.0
    if code == 3:
        return cookbook("highshelf", warped_corner(f, 10.0 ** (-abs(g) / 80.0)), g, q), 0.0
    if code == 4:
        return cookbook("hpf", f, g, q), 0.0
    if code == 5:
        return cookbook("lpf", f, g, q), 0.0
    if code == 6:  # twice the constant-peak band-pass
        return 2.0 * cookbook("bpf", f, g, q), 0.0
    if code == 7:  # (1 - s)/(1 + s) = 2 * low-pass - 1
        return 2.0 * ba_response(*signal.butter(1, f, "low", fs=FS)) - 1.0, 0.0
    if code == 8:
        return ba_response(*signal.butter(1, f, "low", fs=FS)), 0.0
    if code == 9:
        # Sign-inverted high-pass whose phase is drawn as the plain
        # high-pass's: half a turn from the inverted one.
        return -ba_response(*signal.butter(1, f, "high", fs=FS)), 18.0
    if code == 10:
        return np.ones(POINTS, dtype=complex), 0.0
    if code == 17:
        return cookbook("apf", f, g, q), 0.0
    raise ValueError(code)


SECTIONS = [
    # code, freq Hz, gain dB, Q
    (1, 1000.0, 6.0, 1.41), (1, 1000.0, -6.0, 1.41), (1, 19.7, 12.0, 0.4), (1, 20160.0, -12.0, 128.0),
    (1, 251.0, 3.3, 4.0), (1, 4000.0, 0.0, 2.0), (1, 7500.0, -0.1, 0.7),
    (2, 1000.0, 6.0, 0.707), (2, 80.0, -9.5, 1.2), (2, 12000.0, 12.0, 0.4), (2, 500.0, 0.0, 1.0),
    (3, 1000.0, 6.0, 0.707), (3, 80.0, -9.5, 1.2), (3, 12000.0, 12.0, 0.4), (3, 3000.0, -12.0, 3.0),
    (4, 1000.0, 0.0, 0.707), (4, 40.0, 0.0, 2.5), (4, 18000.0, 0.0, 0.5),
    (5, 1000.0, 0.0, 0.707), (5, 40.0, 0.0, 2.5), (5, 18000.0, 0.0, 0.5),
    (6, 1000.0, 0.0, 1.0), (6, 150.0, 0.0, 8.0),
    (7, 1000.0, 0.0, 1.0), (7, 60.0, 0.0, 1.0),
    (8, 1000.0, 0.0, 1.0), (8, 15000.0, 0.0, 1.0),
    (9, 1000.0, 0.0, 1.0), (9, 25.0, 0.0, 1.0),
    (10, 1000.0, 6.0, 2.0),
    (17, 1000.0, 0.0, 0.707), (17, 90.0, 0.0, 5.0), (17, 14000.0, 0.0, 0.4),
]

for code, f, g, q in SECTIONS:
    h, offset = section_reference(code, f, g, q)
    check(f"section {code} {f} Hz {g} dB Q {q}", ("section", code, f, g, q), h, SECTION_DB, SECTION_UNITS, offset)


# ---- slopes
# slope code -> (family, order)
SLOPES = {
    1: ("bw", 1), 2: ("bl", 1), 3: ("bw", 2), 4: ("bl", 2), 5: ("lr", 1), 6: ("bw", 3), 7: ("bl", 3),
    8: ("bw", 4), 9: ("bl", 4), 10: ("lr", 2), 11: ("bw", 5), 12: ("bl", 5), 13: ("bw", 6), 14: ("bl", 6),
    15: ("lr", 3), 16: ("bw", 7), 17: ("bl", 7), 18: ("bw", 8), 19: ("bl", 8), 20: ("lr", 4),
}


def slope_reference(code, f, high):
    family, order = SLOPES[code]
    btype = "high" if high else "low"
    if family == "bw":
        return sos_response(signal.butter(order, f, btype, fs=FS, output="sos"))
    if family == "lr":
        return sos_response(signal.butter(order, f, btype, fs=FS, output="sos")) ** 2
    return sos_response(signal.bessel(order, f, btype, norm="mag", fs=FS, output="sos"))


check("bypass", ("slope", "high", 0, 1000.0), np.ones(POINTS, dtype=complex), SECTION_DB, SECTION_UNITS)
for code in range(1, 21):
    for f in (80.0, 1000.0, 12000.0):
        for side in ("high", "low"):
            check(f"slope {side} {code} {f} Hz", ("slope", side, code, f),
                  slope_reference(code, f, side == "high"), SLOPE_DB, SLOPE_UNITS)

if failures:
    print(f"{len(failures)} case(s) differ", file=sys.stderr)
    sys.exit(1)
