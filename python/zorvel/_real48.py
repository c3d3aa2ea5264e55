"""Exact conversions between Python floats and Real48, the engine's 6-byte reals.

Byte 0 is the exponent biased by 129 (0 means zero), bytes 1 to 5 the 39
fraction bits, least significant first, with the sign in the top bit of byte 5.
Every Real48 is a float exactly; a float is rounded to the nearest 40-bit
significand with ties away from zero, as the engine narrows its results.
"""
import math

_FRACTION_BITS = 39
_DROPPED_BITS = 53 - (_FRACTION_BITS + 1)  # a double's significand against a Real48's
_BIAS = 129


def to_real48(value: float) -> bytes:
    """The Real48 nearest to value, as its 6 bytes.

    Magnitudes below 2**-128 after rounding become zero, as in the engine;
    2**127 or more raises OverflowError, a NaN ValueError.
    """
    value = float(value)
    if math.isnan(value):
        raise ValueError("NaN n'a pas de Real48.")
    if math.isinf(value):
        raise OverflowError(f"{value} dépasse les Real48 (2**127 au plus).")
    if value == 0.0:
        return bytes(6)
    fraction, exponent = math.frexp(abs(value))  # abs(value) = fraction * 2**exponent, 0.5 <= fraction < 1
    whole = int(fraction * (1 << 53))  # exact: a double holds 53 bits
    significand = (whole + (1 << (_DROPPED_BITS - 1))) >> _DROPPED_BITS  # ties away from zero
    if significand == 1 << (_FRACTION_BITS + 1):
        significand >>= 1
        exponent += 1
    biased = exponent - (_FRACTION_BITS + 1) + _FRACTION_BITS + _BIAS
    if biased > 255:
        raise OverflowError(f"{value!r} dépasse les Real48 (2**127 au plus).")
    if biased < 1:
        return bytes(6)
    bits = significand - (1 << _FRACTION_BITS)
    if value < 0:
        bits |= 1 << _FRACTION_BITS
    return bytes([biased]) + bits.to_bytes(5, "little")


def from_real48(data: bytes) -> float:
    """The value of a Real48 given as its 6 bytes; exact."""
    data = bytes(data)
    if len(data) != 6:
        raise ValueError(f"Un Real48 tient en 6 octets, pas en {len(data)}.")
    if data[0] == 0:
        return 0.0
    bits = int.from_bytes(data[1:], "little")
    significand = (1 << _FRACTION_BITS) | (bits & ((1 << _FRACTION_BITS) - 1))
    magnitude = math.ldexp(significand, data[0] - _BIAS - _FRACTION_BITS)
    return -magnitude if bits >> _FRACTION_BITS else magnitude
