"""The module's exceptions: one per kind of failure the engine reports, each
under ZorvelError and under the built-in exception a Python program catches."""
from __future__ import annotations

COMPILE_ERRORS = {
    1: "Erreur de syntaxe.", 2: "Symbole inconnu.", 3: "Identificateur déjà utilisé.",
    4: "Expression attendue.", 5: "Mémoire insuffisante.", 6: "Erreur de parenthèses.",
    7: "Mot inconnu.", 8: "Nombre mal écrit.", 9: "Pas de calcul à faire.",
}
RUN_TIME_ERRORS = {
    1: "Opération non valide.", 2: "Division par zéro.", 3: "Dépassement de capacité .",
    4: "Dépassement de capacité.",
}
CLOSED = "La formule est fermée."


class ZorvelError(Exception):
    """A failure the engine reported: str(error) is its French text; code is
    the compile code (1 to 9) or the run-time code (1 to 4) that kind names
    ("compile" or "run-time"); 0 and None for a text of no such table.
    index is the position of the failed sample for Formula.map, else None."""

    kind: str | None
    code: int
    index: int | None

    def __init__(self, text: str) -> None:
        super().__init__(text)
        self.kind, self.code = _CODES.get(text, (None, 0))
        self.index = None


class CompileError(ZorvelError, ValueError):
    """A formula text the engine could not compile."""


class InvalidOperationError(ZorvelError, ValueError):
    """An argument outside a function's domain ("Opération non valide.")."""


class DivisionByZeroError(ZorvelError, ZeroDivisionError):
    """A division by zero ("Division par zéro.")."""


class CapacityError(ZorvelError, OverflowError):
    """A result beyond the Real48 range ("Dépassement de capacité .")."""


class ClosedFormulaError(ZorvelError, ValueError):
    """A formula used after close() ("La formule est fermée.")."""


class SlotsTakenError(ZorvelError, RuntimeError):
    """All of the engine's formula slots are in use."""


_CODES = {text: ("compile", code) for code, text in COMPILE_ERRORS.items()}
_CODES.update({text: ("run-time", code) for code, text in RUN_TIME_ERRORS.items()})
_RUN_TIME_CLASSES = {1: InvalidOperationError, 2: DivisionByZeroError, 3: CapacityError, 4: CapacityError}


def engine_error(text: str) -> ZorvelError:
    """The exception of a text the engine gave."""
    kind, code = _CODES.get(text, (None, 0))
    if kind == "compile":
        return CompileError(text)
    return _RUN_TIME_CLASSES.get(code, ZorvelError)(text)
