"""ZORVEL, the formula engine of KWO, for Python programs.

    >>> import zorvel
    >>> zorvel.calc("2*PI")
    6.283185307176609
    >>> with zorvel.Formula("SIN(X)*EXP(-X/5)") as f:
    ...     f(1.0)
    0.6889381730843525

Formulas use French function names (RAC, CAR, SIN, LN, ...) and compute on
Real48, 6-byte reals; failures raise a ZorvelError with the engine's French
text, which is also a ZeroDivisionError, an OverflowError or a ValueError as
fits. Texts cross in Windows-1252. The library is found through the
environment variable ZORVEL_LIBRARY (a path), beside this module, or by the
system's search. The engine's state is shared by all formulas; this module
makes its calls one at a time, so that threads may share it.
"""
from __future__ import annotations

import contextlib
import ctypes
import gc
import math
import operator
import re
import sys
import threading
from array import array
from collections.abc import Iterable, Iterator
from typing import Literal

from . import _library
from ._errors import (CLOSED, COMPILE_ERRORS, RUN_TIME_ERRORS, CapacityError, ClosedFormulaError, CompileError,
                      DivisionByZeroError, InvalidOperationError, SlotsTakenError, ZorvelError, engine_error)
from ._real48 import from_real48, to_real48
from ._text import decode, encode, engine_name, names_read, require_text

__all__ = ["ZorvelError", "CompileError", "InvalidOperationError", "DivisionByZeroError", "CapacityError",
           "ClosedFormulaError", "SlotsTakenError", "Formula", "calc", "format_real", "degrees", "radians",
           "to_real48", "from_real48", "MAX_FORMULAS", "COMPILE_ERRORS", "RUN_TIME_ERRORS"]
__version__ = "1.3.0"

MAX_FORMULAS = 50

_lib = _library.load()
_lock = threading.Lock()  # the engine's calls must not overlap


class _Slot:
    """A formula's slot while the formula owns it. The handle's number comes
    back for the next formula once freed; this object does not, so a formula
    holding it is known for the owner."""

    __slots__ = ("handle",)

    def __init__(self, handle: int) -> None:
        self.handle = handle


_owners: dict[int, _Slot] = {}  # handle -> the slot of the formula that has it
# Slots of formulas collected while the lock was taken (by a call in progress,
# perhaps in the very thread the collector interrupted): freed at the end of
# that call or at the start of the next.
_orphans: list[_Slot] = []


def _free(slot: _Slot) -> None:
    """Destroys the formula of slot if it still has it. Under _lock."""
    if _owners.get(slot.handle) is slot:
        del _owners[slot.handle]
        _lib.DESTROYFORMUL(ctypes.byref(ctypes.c_int16(slot.handle)))


def _free_orphans() -> None:
    while _orphans:
        _free(_orphans.pop())


_holder: int | None = None  # the thread whose call holds _lock


@contextlib.contextmanager
def _engine() -> Iterator[ctypes.CDLL]:
    """The library, for calls made one at a time."""
    global _holder
    with _lock:
        _holder = threading.get_ident()
        _free_orphans()
        try:
            yield _lib
        finally:
            _free_orphans()
            _holder = None


def _real48(value: object, name: str = "value") -> _library.Real48:
    if isinstance(value, (str, bytes, bytearray)):
        raise TypeError(f"{name} doit être un nombre, pas {type(value).__name__}.")
    return _library.Real48.from_buffer_copy(to_real48(value))  # type: ignore[arg-type]


# How a buffer of the machine's doubles says so (ctypes gives the byte order).
_NATIVE_DOUBLES = {"d", "@d", "=d", "<d" if sys.byteorder == "little" else ">d"}


def _doubles(xs: Iterable[float]) -> memoryview | array[float]:
    """xs as contiguous doubles: a buffer of doubles itself, else a copy."""
    try:
        view = memoryview(xs)  # type: ignore[arg-type]
    except TypeError:
        return array("d", xs)
    if view.format not in _NATIVE_DOUBLES or not view.c_contiguous:
        return array("d", xs)
    if view.readonly:
        copy = array("d")
        copy.frombytes(view.cast("B"))
        return copy
    return view.cast("B").cast("d")


def _address(data: memoryview | array[float] | bytearray) -> int:
    """Where the elements of data lie."""
    if isinstance(data, array):
        return data.buffer_info()[0]
    return ctypes.addressof(ctypes.c_char.from_buffer(data))


def calc(text: str) -> float:
    """The value of a formula that knows PI and the functions but no variable."""
    encoded = encode(require_text(text, "text"))
    failed = ctypes.c_uint8()
    with _engine() as lib:
        value = lib.CALC(encoded, ctypes.byref(failed))
        if failed.value:
            message = _library.ShortString()
            lib.GETCALCERRORMSG(message)
            raise engine_error(decode(message))
    return from_real48(bytes(value))


def format_real(value: float, digits: int = 8) -> str:
    """The engine's display text of value with at most digits decimals."""
    try:
        digits = operator.index(digits)
    except TypeError:
        raise TypeError(f"digits doit être un entier, pas {type(digits).__name__}.") from None
    if not 0 <= digits <= 255:
        raise ValueError(f"digits va de 0 à 255, pas {digits}.")
    result = _library.ShortString()
    real = _real48(value)
    with _engine() as lib:
        lib.FORMATEREAL(real, digits, result)
    return decode(result)


def degrees() -> None:
    """Angles in degrees for every formula and calc from now on."""
    with _engine() as lib:
        lib.MODERADIAN(0)


def radians() -> None:
    """Angles in radians (the engine's start) for every formula and calc."""
    with _engine() as lib:
        lib.MODERADIAN(1)


class Formula:
    """A compiled formula in one of the engine's 50 slots.

    Its variables (X unless others are named) are defined before the text is
    compiled. f(x, ...) gives them values in that order and evaluates;
    f.eval(NAME=value, ...) defines the variables named and evaluates. Every
    variable that the text reads must be given a value at each evaluation.
    f.map(xs) evaluates the formula over a series of values of its first
    variable in one call. The slot is freed by close(), at the end of a with
    block, or when the object goes away.
    """

    variables: tuple[str, ...]

    def __init__(self, text: str, variables: tuple[str, ...] | list[str] = ("X",)) -> None:
        self._slot: _Slot | None = None
        self._text = require_text(text, "text")
        self.variables = tuple(require_text(name, "variables") for name in variables)
        read = names_read(text)
        self._needed = [name for name in self.variables if engine_name(name) in read]
        encoded = encode(text)
        zeros = self._encode_values(dict.fromkeys(self.variables, 0.0))
        with _engine() as lib:
            handle = lib.CREATEFORMULE()
            if handle == 0:
                gc.collect()  # formulas lost in reference cycles give their slots back
                _free_orphans()
                handle = lib.CREATEFORMULE()
            if handle == 0:
                raise SlotsTakenError(f"Les {MAX_FORMULAS} formules du moteur sont toutes prises : "
                                      "fermez-en une (close() ou with) avant d'en créer une autre.")
            self._slot = _owners[handle] = _Slot(handle)
            self._define(zeros)
            lib.COMPILE(handle, encoded)
            if not lib.ISVALID(handle):
                error = engine_error(self._take_error())
                _free(self._slot)
                self._slot = None
                raise error

    @property
    def text(self) -> str:
        """The formula's text, as it was given."""
        return self._text

    @property
    def closed(self) -> bool:
        """True once the formula's slot is freed."""
        with _lock:
            return not self._owns_slot()

    @property
    def valid(self) -> bool:
        """True while the formula is compiled and no error is pending."""
        with _engine() as lib:
            return self._owns_slot() and bool(lib.ISVALID(self._handle()))

    def __call__(self, *values: float) -> float:
        if len(values) > len(self.variables):
            raise TypeError(f"{len(self.variables)} variable(s) : {', '.join(self.variables)}.")
        return self.eval(**dict(zip(self.variables, values)))

    def eval(self, **values: float) -> float:
        """Defines the variables given, evaluates, and returns the value."""
        self._check_given(values)
        encoded = self._encode_values(values)
        value = _library.Real48()
        failed = ctypes.c_uint8()
        with _engine() as lib:
            handle = self._handle()
            self._define(encoded)
            lib.EVAL(handle, ctypes.byref(value), ctypes.byref(failed))
            if failed.value:
                raise engine_error(self._take_error())
        return from_real48(bytes(value))

    def map(self, xs: Iterable[float], /, *, errors: Literal["nan", "raise"] = "nan",
            **values: float) -> array[float]:
        """f(x) for every x of xs, the formula's first variable taking each in
        turn and the others the values given, as an array('d').

        xs is any iterable of numbers, or a buffer of doubles (array('d'), a
        NumPy array of float64), read where it lies. A failed sample gives
        NaN, or with errors="raise" the first one raises its error, whose
        index is the sample's position.
        """
        if errors not in ("nan", "raise"):
            raise ValueError(f"errors vaut 'nan' ou 'raise', pas {errors!r}.")
        over = self.variables[0]
        if engine_name(over) in {engine_name(name) for name in values}:
            raise TypeError(f"{over} prend les valeurs de xs.")
        self._check_given({over: 0.0, **values})
        encoded = self._encode_values(values)
        name = encode(over, "variable")
        samples = _doubles(xs)
        count = len(samples)
        ys = array("d", [0.0]) * count
        failed = bytearray(count)
        if count == 0:
            return ys
        with _engine() as lib:
            handle = self._handle()
            self._define(encoded)
            lib.EVALSERIED(handle, name, count, _address(samples), ys.buffer_info()[0], _address(failed))
            first = failed.find(1)
            if first < 0:
                return ys
            text = self._take_error()  # the last failure's; the series took the others
            if errors == "raise":
                raise self._sample_error(name, samples, first, failed.rfind(1), text)
        for run in re.finditer(rb"[^\0]+", failed):
            ys[run.start():run.end()] = array("d", [math.nan]) * (run.end() - run.start())
        return ys

    def close(self) -> None:
        """Frees the formula's slot; it can no longer be evaluated."""
        if _holder == threading.get_ident():
            # Called back inside a call of this thread (by a finalizer the
            # collector runs there): freed as the call ends.
            self._orphan()
            return
        with _engine():
            if self._slot is not None:
                _free(self._slot)
                self._slot = None

    def __enter__(self) -> Formula:
        return self

    def __exit__(self, *exception: object) -> None:
        self.close()

    def __repr__(self) -> str:
        variables = "" if self.variables == ("X",) else f", variables={self.variables!r}"
        shown = f"Formula({self._text!r}{variables})"
        return shown if self._slot is not None else f"<{shown} fermée>"

    def __del__(self) -> None:
        # Never waits for the lock: the collector may run inside a call that holds it.
        slot = getattr(self, "_slot", None)
        if slot is None:
            return
        if _lock.acquire(blocking=False):
            try:
                _free(slot)
            finally:
                _lock.release()
        else:
            self._orphan()

    def _orphan(self) -> None:
        if self._slot is not None:
            _orphans.append(self._slot)
            self._slot = None

    def _check_given(self, values: dict[str, float]) -> None:
        given = {engine_name(name) for name in values}
        missing = [name for name in self._needed if engine_name(name) not in given]
        if missing:
            raise TypeError(f"Pas de valeur pour {', '.join(missing)}, que la formule {self._text!r} lit.")

    @staticmethod
    def _encode_values(values: dict[str, float]) -> list[tuple[ctypes.Array[ctypes.c_uint8], _library.Real48]]:
        """(name, value) pairs ready for DEFVAR; checked before any call is made."""
        return [(encode(require_text(name, "variables"), "variable"), _real48(value, name))
                for name, value in values.items()]

    # The helpers below run under _lock.
    def _sample_error(self, name: ctypes.Array[ctypes.c_uint8], samples: memoryview | array[float],
                      first: int, last: int, last_text: str) -> ZorvelError:
        """The error of sample first, evaluated again unless it is the last failure."""
        text = last_text
        if first != last:
            again = ctypes.c_double()
            failed = ctypes.c_uint8()
            x = ctypes.c_double(samples[first])
            _lib.EVALSERIED(self._handle(), name, 1, ctypes.addressof(x), ctypes.addressof(again),
                            ctypes.addressof(failed))
            if failed.value:  # HASARD may have drawn otherwise
                text = self._take_error()
        error = engine_error(text)
        error.index = first
        return error

    def _owns_slot(self) -> bool:
        return self._slot is not None and _owners.get(self._slot.handle) is self._slot

    def _handle(self) -> int:
        """The formula's handle, checked where it is used; ClosedFormulaError once closed."""
        if not self._owns_slot():
            raise ClosedFormulaError(CLOSED)
        assert self._slot is not None
        return self._slot.handle

    def _define(self, encoded: list[tuple[ctypes.Array[ctypes.c_uint8], _library.Real48]]) -> None:
        for name, value in encoded:
            _lib.DEFVAR(self._handle(), name, value)

    def _take_error(self) -> str:
        message = _library.ShortString()
        _lib.GETERRORMSG(self._handle(), message)
        return decode(message)
