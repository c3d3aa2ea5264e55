"""Finding libzorvel and declaring its calls to ctypes."""
from __future__ import annotations

import ctypes
import ctypes.util
import os
import pathlib


class Real48(ctypes.Structure):
    """The 6 bytes of a Real48 as the C interface hands them over."""
    _fields_ = [("w", ctypes.c_uint16 * 3)]


ShortString = ctypes.c_uint8 * 256  # a length byte, then up to 255 characters
_Handle = ctypes.c_int16
_Bool = ctypes.c_uint8
_Text = ctypes.POINTER(ctypes.c_uint8)

# name: (result, arguments), as zorvel.h declares them.
_CALLS = {
    "CALC": (Real48, [_Text, ctypes.POINTER(_Bool)]),
    "GETCALCERRORMSG": (None, [_Text]),
    "MODERADIAN": (None, [_Bool]),
    "FORMATEREAL": (None, [Real48, ctypes.c_uint8, _Text]),
    "CREATEFORMULE": (_Handle, []),
    "DESTROYFORMUL": (None, [ctypes.POINTER(_Handle)]),
    "COMPILE": (None, [_Handle, _Text]),
    "DEFVAR": (None, [_Handle, _Text, Real48]),
    "EVAL": (None, [_Handle, ctypes.POINTER(Real48), ctypes.POINTER(_Bool)]),
    "GETERRORMSG": (None, [_Handle, _Text]),
    "ISVALID": (_Bool, [_Handle]),
    # since 1.3; the arrays as addresses
    "EVALSERIED": (None, [_Handle, _Text, ctypes.c_size_t, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]),
}

_SONAME = "libzorvel.so.1"


def _candidates() -> list[tuple[str, str | None]]:
    """(how, path or None when nothing was found) in the order they are tried."""
    path = os.environ.get("ZORVEL_LIBRARY")
    if path:
        return [("ZORVEL_LIBRARY", path)]  # a path asked for is the only one tried
    beside = pathlib.Path(__file__).resolve().parent / _SONAME
    return [("à côté du module", str(beside)),
            ("ctypes.util.find_library('zorvel')", ctypes.util.find_library("zorvel"))]


def _declare(library: ctypes.CDLL, where: str) -> ctypes.CDLL:
    """library with its calls declared; ImportError when it lacks one."""
    for name, (result, arguments) in _CALLS.items():
        try:
            call = getattr(library, name)
        except AttributeError:
            what = "n'est pas la bibliothèque ZORVEL" if name == "CALC" else "est un ZORVEL trop ancien"
            raise ImportError(f"{where} {what} : l'appel {name} lui manque.", path=where) from None
        call.restype = result
        call.argtypes = arguments
    return library


def load() -> ctypes.CDLL:
    """The library with its calls declared; ImportError saying what was tried."""
    tried = []
    for how, where in _candidates():
        if where is None:
            tried.append(f"{how} : rien trouvé")
            continue
        try:
            library = ctypes.CDLL(where)
        except OSError as error:
            tried.append(f"{how} : {error}")
            continue
        return _declare(library, where)
    raise ImportError("libzorvel introuvable ; essayé " + " ; ".join(tried) +
                      ". Donnez son chemin dans la variable d'environnement ZORVEL_LIBRARY.")
