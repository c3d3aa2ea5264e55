"""ZORVEL, the formula engine of KWO, for Python programs.

    >>> import zorvel
    >>> zorvel.calc("2*PI")
    6.283185307176609
    >>> with zorvel.Formula("SIN(X)*EXP(-X/5)") as f:
    ...     f(1.0)
    0.6889381730843525

Formulas use French function names (RAC, CAR, SIN, LN, ...) and compute on
Real48, 6-byte reals; failures raise ZorvelError with the engine's French
text. Texts cross in Windows-1252. The library is found through the
environment variable ZORVEL_LIBRARY (a path), beside this module, or by the
system's search. The engine's state is shared by all formulas; this module
makes its calls one at a time, so that threads may share it.
"""
import ctypes
import threading

from . import _library
from ._real48 import from_real48, to_real48

__all__ = ["ZorvelError", "Formula", "calc", "format_real", "degrees", "radians",
           "to_real48", "from_real48", "MAX_FORMULAS"]
__version__ = "1.2.0"

MAX_FORMULAS = 50

_lib = _library.load()
_lock = threading.Lock()  # the engine's calls must not overlap

COMPILE_ERRORS = {
    1: "Erreur de syntaxe.", 2: "Symbole inconnu.", 3: "Identificateur déjà utilisé.",
    4: "Expression attendue.", 5: "Mémoire insuffisante.", 6: "Erreur de parenthèses.",
    7: "Mot inconnu.", 8: "Nombre mal écrit.", 9: "Pas de calcul à faire.",
}
RUN_TIME_ERRORS = {
    1: "Opération non valide.", 2: "Division par zéro.", 3: "Dépassement de capacité .",
    4: "Dépassement de capacité.",
}
_CODES = {text: ("compile", code) for code, text in COMPILE_ERRORS.items()}
_CODES.update({text: ("run-time", code) for code, text in RUN_TIME_ERRORS.items()})

# Bytes Windows-1252 leaves unassigned; they stand for the control characters
# of the same number, as web browsers read them.
_UNASSIGNED = frozenset(b"\x81\x8d\x8f\x90\x9d")


class ZorvelError(Exception):
    """A failure the engine reported: str(error) is its French text; code is
    the compile code (1 to 9) or the run-time code (1 to 4) that kind names
    ("compile" or "run-time"); 0 and None for a text of no such table."""

    def __init__(self, text):
        super().__init__(text)
        self.kind, self.code = _CODES.get(text, (None, 0))


def _encode(text, what="formule"):
    """text as a short string: a length byte and its Windows-1252 bytes."""
    if len(text) > 255:
        raise ValueError(f"{what.capitalize()} trop longue : {len(text)} caractères, 255 au plus.")
    data = bytearray([len(text)])
    for position, character in enumerate(text, 1):
        if character == "\0":
            raise ValueError(f"Caractère nul en position {position} : une {what} n'en contient pas.")
        if ord(character) in _UNASSIGNED:
            data.append(ord(character))
            continue
        try:
            data += character.encode("cp1252")
        except UnicodeEncodeError:
            raise ValueError(f"Le caractère « {character} » (U+{ord(character):04X}) "
                             "n'existe pas en Windows-1252.") from None
    return (ctypes.c_uint8 * len(data)).from_buffer(data)


def _decode(result):
    """The text of a short string written by the engine."""
    data = bytes(result[1:1 + result[0]])
    return "".join(chr(b) if b in _UNASSIGNED else bytes([b]).decode("cp1252") for b in data)


def _real48(value):
    return _library.Real48.from_buffer_copy(to_real48(value))


def _encode_values(values):
    """(name, value) pairs ready for DEFVAR; checked before any call is made."""
    return [(_encode(name, "variable"), _real48(value)) for name, value in values.items()]


def calc(text):
    """The value of a formula that knows PI and the functions but no variable."""
    encoded = _encode(text)
    failed = ctypes.c_uint8()
    with _lock:
        value = _lib.CALC(encoded, ctypes.byref(failed))
        if failed.value:
            message = _library.ShortString()
            _lib.GETCALCERRORMSG(message)
            raise ZorvelError(_decode(message))
    return from_real48(bytes(value))


def format_real(value, digits=8):
    """The engine's display text of value with at most digits decimals."""
    if not 0 <= digits <= 255:
        raise ValueError(f"digits va de 0 à 255, pas {digits}.")
    result = _library.ShortString()
    with _lock:
        _lib.FORMATEREAL(_real48(value), digits, result)
    return _decode(result)


def degrees():
    """Angles in degrees for every formula and calc from now on."""
    with _lock:
        _lib.MODERADIAN(0)


def radians():
    """Angles in radians (the engine's start) for every formula and calc."""
    with _lock:
        _lib.MODERADIAN(1)


class Formula:
    """A compiled formula in one of the engine's 50 slots.

    Its variables (X unless others are named) are defined before the text is
    compiled. f(x, ...) gives them values in that order and evaluates;
    f.eval(NAME=value, ...) defines the variables named and evaluates. The
    slot is freed by close(), at the end of a with block, or when the object
    goes away.
    """

    def __init__(self, text, variables=("X",)):
        self._handle = None
        self.variables = tuple(variables)
        encoded = _encode(text)
        zeros = _encode_values(dict.fromkeys(self.variables, 0.0))
        with _lock:
            handle = _lib.CREATEFORMULE()
            if handle == 0:
                raise ZorvelError(f"Les {MAX_FORMULAS} formules du moteur sont toutes prises : "
                                  "fermez-en une (close() ou with) avant d'en créer une autre.")
            self._handle = handle
            self._define(zeros)
            _lib.COMPILE(handle, encoded)
            if not _lib.ISVALID(handle):
                error = ZorvelError(self._take_error())
                self._destroy()
                raise error

    @property
    def valid(self):
        """True while the formula is compiled and no error is pending."""
        if self._handle is None:
            return False
        with _lock:
            return bool(_lib.ISVALID(self._handle))

    def __call__(self, *values):
        if len(values) > len(self.variables):
            raise TypeError(f"{len(self.variables)} variable(s) : {', '.join(self.variables)}.")
        return self.eval(**dict(zip(self.variables, values)))

    def eval(self, **values):
        """Defines the variables given, evaluates, and returns the value."""
        handle = self._open_handle()
        encoded = _encode_values(values)
        value = _library.Real48()
        failed = ctypes.c_uint8()
        with _lock:
            self._define(encoded)
            _lib.EVAL(handle, ctypes.byref(value), ctypes.byref(failed))
            if failed.value:
                raise ZorvelError(self._take_error())
        return from_real48(bytes(value))

    def close(self):
        """Frees the formula's slot; it can no longer be evaluated."""
        with _lock:
            self._destroy()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def __del__(self):
        if getattr(self, "_handle", None) is not None:
            self.close()

    def _open_handle(self):
        if self._handle is None:
            raise ValueError("La formule est fermée.")
        return self._handle

    # The helpers below run under _lock.
    def _define(self, encoded):
        for name, value in encoded:
            _lib.DEFVAR(self._handle, name, value)

    def _take_error(self):
        message = _library.ShortString()
        _lib.GETERRORMSG(self._handle, message)
        return _decode(message)

    def _destroy(self):
        if self._handle is not None:
            handle = ctypes.c_int16(self._handle)
            _lib.DESTROYFORMUL(ctypes.byref(handle))
            self._handle = None
