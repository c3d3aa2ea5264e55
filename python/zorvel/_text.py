"""Texts as the engine takes them: short strings of Windows-1252, and the
names a formula text reads as the engine's scanner does."""
from __future__ import annotations

import ctypes
import re

# Bytes Windows-1252 leaves unassigned; they stand for the control characters
# of the same number, as web browsers read them.
_UNASSIGNED = frozenset(b"\x81\x8d\x8f\x90\x9d")
# The engine's folding of names and formula texts.
_FOLD = str.maketrans("abcdefghijklmnopqrstuvwxyzàçèéêëîïôöùûü", "ABCDEFGHIJKLMNOPQRSTUVWXYZACEEEEIIOOUUU")
# A number (its E read as an exponent) or a name, as the scanner takes them.
_TOKEN = re.compile(r"[0-9]+(?:\.[0-9]*)?(?:E[+-]?[0-9]*)?|[A-Z][A-Z0-9]*")
_NAME_LENGTH = 20  # the significant characters of a name


def require_text(value: object, argument: str) -> str:
    """value, which must be a str; TypeError naming the argument otherwise."""
    if not isinstance(value, str):
        raise TypeError(f"{argument} doit être un texte (str), pas {type(value).__name__}.")
    return value


def encode(text: str, what: str = "formule") -> ctypes.Array[ctypes.c_uint8]:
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


def decode(result: ctypes.Array[ctypes.c_uint8]) -> str:
    """The text of a short string written by the engine."""
    data = bytes(result[1:1 + result[0]])
    return "".join(chr(b) if b in _UNASSIGNED else bytes([b]).decode("cp1252") for b in data)


def engine_name(name: str) -> str:
    """A variable's name as the engine keeps it: folded, 20 characters."""
    return name.translate(_FOLD)[:_NAME_LENGTH]


def names_read(text: str) -> set[str]:
    """The names that a formula text reads, folded and cut as the engine looks them up."""
    return {token[:_NAME_LENGTH] for token in _TOKEN.findall(text.translate(_FOLD)) if not token[0].isdigit()}
