"""The zorvel module against the library of the build (ZORVEL_LIBRARY)."""
import ctypes.util
import gc
import math
import os
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import zorvel

PI = zorvel.from_real48(bytes.fromhex("8221a2da0f49"))  # the engine's PI
TIE = 2.0 ** -40  # half the last place of a Real48 between 1 and 2


class CalcTest(unittest.TestCase):
    def test_values(self):
        for text, value in [("2*PI", 2 * PI), ("1+1", 2.0), ("-2.5", -2.5), ("1E11", 1e11),
                            ("2\u00b2", 4.0), ("ARRONDI(2.5)", 2.0)]:
            with self.subTest(text=text):
                self.assertEqual(zorvel.calc(text), value)
                self.assertIsInstance(zorvel.calc(text), float)

    def test_failures_carry_the_engine_text_code_and_class(self):
        for text, message, kind, code, error, builtin in [
                ("1/0", "Division par zéro.", "run-time", 2, zorvel.DivisionByZeroError, ZeroDivisionError),
                ("ARRONDI(1E10)", "Opération non valide.", "run-time", 1, zorvel.InvalidOperationError, ValueError),
                ("1E38*10", "Dépassement de capacité .", "run-time", 3, zorvel.CapacityError, OverflowError),
                ("2+", "Expression attendue.", "compile", 4, zorvel.CompileError, ValueError),
                ("(1", "Erreur de parenthèses.", "compile", 6, zorvel.CompileError, ValueError),
                ("X", "Mot inconnu.", "compile", 7, zorvel.CompileError, ValueError),
                ("été", "Mot inconnu.", "compile", 7, zorvel.CompileError, ValueError),
                ("", "Pas de calcul à faire.", "compile", 9, zorvel.CompileError, ValueError)]:
            with self.subTest(text=text):
                with self.assertRaises(builtin) as caught:
                    zorvel.calc(text)
                self.assertIs(type(caught.exception), error)
                self.assertIsInstance(caught.exception, zorvel.ZorvelError)
                self.assertEqual(str(caught.exception), message)
                self.assertEqual((caught.exception.kind, caught.exception.code), (kind, code))
        self.assertEqual(zorvel.calc("1"), 1.0)  # nothing left pending

    def test_angle_mode(self):
        try:
            zorvel.degrees()
            self.assertEqual(zorvel.calc("SIN(90)"), 1.0)
            with zorvel.Formula("COS(X)") as f:
                self.assertEqual(f(180), -1.0)
        finally:
            zorvel.radians()
        self.assertNotEqual(zorvel.calc("SIN(90)"), 1.0)


class TextTest(unittest.TestCase):
    def test_texts_the_engine_cannot_take(self):
        for text, message in [
                ("2*\u03bb", "Le caractère « \u03bb » (U+03BB) n'existe pas en Windows-1252."),
                ("1\0+1", "Caractère nul en position 2 : une formule n'en contient pas."),
                ("1" + "+1" * 128, "Formule trop longue : 257 caractères, 255 au plus.")]:
            with self.subTest(text=text[:10]):
                with self.assertRaises(ValueError) as caught:
                    zorvel.calc(text)
                self.assertEqual(str(caught.exception), message)

    def test_windows_1252_characters_go_through(self):
        self.assertEqual(zorvel.calc("1" + "+1" * 127), 128.0)  # 255 characters
        with self.assertRaises(zorvel.ZorvelError) as caught:
            zorvel.calc("\u20ac")  # 0x80 in Windows-1252: no name begins with it
        self.assertEqual(str(caught.exception), "Mot inconnu.")
        with self.assertRaises(zorvel.ZorvelError) as caught:
            zorvel.calc("\x81")  # a byte Windows-1252 leaves unassigned goes through as itself
        self.assertEqual(str(caught.exception), "Mot inconnu.")


class FormatRealTest(unittest.TestCase):
    def test_texts(self):
        for value, digits, text in [(0, 8, "0"), (3, 8, "3"), (-2.5, 8, "-2.5"), (1 / 3, 8, "0.33333333"),
                                    (0.125, 2, "0.13"), (-0.75, 3, "-0.75"), (2.5, 0, "3"),
                                    (1e11, 8, " 1.0000000000E+11")]:
            with self.subTest(value=value, digits=digits):
                self.assertEqual(zorvel.format_real(value, digits), text)
        with self.assertRaises(ValueError):
            zorvel.format_real(1, 256)


class FormulaTest(unittest.TestCase):
    def tearDown(self):
        gc.collect()

    def test_evaluates_with_the_values_given(self):
        with zorvel.Formula("SIN(X)*EXP(-X/5)") as f:
            self.assertTrue(f.valid)
            expected = zorvel.calc("SIN(2)*EXP(-2/5)")
            self.assertEqual(f(2), expected)
            self.assertEqual(f.eval(X=2.0), expected)
        with zorvel.Formula("A*X+B", variables=("X", "A", "B")) as f:
            self.assertEqual(f(2, 3, 4), 10.0)
            self.assertEqual(f.eval(B=-6, X=2, A=3), 0.0)
            with self.assertRaises(TypeError):
                f(1, 2, 3, 4)

    def test_every_variable_the_text_reads_needs_a_value(self):
        for text, variables, given, value in [
                ("X", ("X",), {"X": 3}, 3.0),
                ("X", ("X",), {}, "X"),               # not the last value, nor the zero of the start
                ("2", ("X",), {}, 2.0),               # X is not read
                ("A*X+B", ("X", "A", "B"), {"X": 1, "B": 2}, "A"),
                ("A*X+B", ("X", "A", "B"), {"B": 2}, "X, A"),
                ("x*2", ("x",), {"x": 4}, 8.0),       # the engine folds names
                ("X*2", ("x",), {}, "x"),
                ("été+1", ("ete",), {"ETE": 1}, 2.0),
                ("2E1", ("E",), {}, 20.0),            # an exponent, not the name E
                ("1E1E", ("E",), {"E": 3}, 30.0),     # the name E after a number
                ("LONGUEURVINGTCARACTEXX + 1", ("LONGUEURVINGTCARACTERES",), {}, "LONGUEURVINGTCARACTERES")]:
            with self.subTest(text=text, given=given), zorvel.Formula(text, variables) as f:
                if isinstance(value, float):
                    self.assertEqual(f.eval(**given), value)
                    continue
                with self.assertRaises(TypeError) as caught:
                    f.eval(**given)
                self.assertEqual(str(caught.exception), f"Pas de valeur pour {value}, que la formule {text!r} lit.")

    def test_compile_error_raises_and_frees_the_slot(self):
        for _ in range(zorvel.MAX_FORMULAS + 1):
            with self.assertRaises(zorvel.ZorvelError) as caught:
                zorvel.Formula("SIN(")
            self.assertEqual((str(caught.exception), caught.exception.code), ("Expression attendue.", 4))

    def test_run_time_error_raises_once(self):
        with zorvel.Formula("1/X") as f:
            with self.assertRaises(zorvel.ZorvelError) as caught:
                f(0)
            self.assertEqual((str(caught.exception), caught.exception.kind), ("Division par zéro.", "run-time"))
            self.assertEqual(f(4), 0.25)
            self.assertTrue(f.valid)

    def test_out_of_range_value_raises_before_any_call(self):
        with zorvel.Formula("X") as f:
            f(3)
            with self.assertRaises(OverflowError):
                f(1e39)
            self.assertTrue(f.valid)
            self.assertEqual(f(4), 4.0)

    def test_slots_run_out_clearly_and_come_back(self):
        formulas = [zorvel.Formula("X") for _ in range(zorvel.MAX_FORMULAS)]
        with self.assertRaises(zorvel.ZorvelError) as caught:
            zorvel.Formula("X")
        self.assertIn("50 formules", str(caught.exception))
        self.assertIsInstance(caught.exception, zorvel.SlotsTakenError)
        self.assertEqual(caught.exception.code, 0)
        formulas[7].close()
        with self.assertRaises(zorvel.ClosedFormulaError) as caught:
            formulas[7](1)
        self.assertEqual(str(caught.exception), "La formule est fermée.")
        self.assertIsInstance(caught.exception, ValueError)
        self.assertFalse(formulas[7].valid)
        self.assertTrue(formulas[7].closed)
        formulas[7] = zorvel.Formula("X+1")  # the freed slot
        del formulas[:]
        gc.collect()
        kept = [zorvel.Formula("X") for _ in range(zorvel.MAX_FORMULAS)]  # every slot freed with its object
        self.assertEqual(kept[-1](5), 5.0)


    def test_repr_shows_the_text(self):
        f = zorvel.Formula("SIN(X)*2")
        self.assertEqual(repr(f), "Formula('SIN(X)*2')")
        self.assertEqual(f.text, "SIN(X)*2")
        f.close()
        self.assertEqual(repr(f), "<Formula('SIN(X)*2') fermée>")
        with zorvel.Formula("A+X", variables=["X", "A"]) as g:
            self.assertEqual(repr(g), "Formula('A+X', variables=('X', 'A'))")

    def test_wrong_types_name_the_argument(self):
        with zorvel.Formula("X") as f:
            for call, argument in [(lambda: zorvel.calc(b"2*PI"), "text"),
                                   (lambda: zorvel.Formula(b"X"), "text"),
                                   (lambda: zorvel.Formula("X", variables=[b"X"]), "variables"),
                                   (lambda: zorvel.format_real(1, 2.0), "digits"),
                                   (lambda: zorvel.format_real(1, "2"), "digits"),
                                   (lambda: zorvel.format_real(b"1"), "value"),
                                   (lambda: f(b"1"), "X"),
                                   (lambda: f.eval(X="1"), "X")]:
                with self.subTest(argument=argument), self.assertRaises(TypeError) as caught:
                    call()
                self.assertTrue(str(caught.exception).startswith(f"{argument} doit être"), str(caught.exception))
        self.assertEqual(zorvel.format_real(2.25, True), "2.3")  # a bool is an int


class Real48Test(unittest.TestCase):
    FRACTIONS = [0, 1, (1 << 39) - 1, 0x5555555555, 0x2AAAAAAAAA] + [1 << k for k in range(39)]

    def test_every_exponent_sign_and_fraction_pattern_round_trips(self):
        rng = random.Random(48)
        fractions = self.FRACTIONS + [rng.getrandbits(39) for _ in range(40)]
        for exponent in range(1, 256):
            for sign in (0, 1):
                for fraction in fractions:
                    data = bytes([exponent]) + (fraction | sign << 39).to_bytes(5, "little")
                    value = zorvel.from_real48(data)
                    self.assertEqual(value, (-1) ** sign * (1 + fraction / 2 ** 39) * 2.0 ** (exponent - 129))
                    self.assertEqual(zorvel.to_real48(value), data, data.hex())

    def test_the_engine_sees_the_same_value(self):
        with zorvel.Formula("X") as f:
            for value in [1 / 3, -PI, 2.0 ** -128, (2 - 2.0 ** -39) * 2.0 ** 126, 123456789.5]:
                self.assertEqual(f(value), zorvel.from_real48(zorvel.to_real48(value)))

    def test_zero_whatever_the_other_bytes(self):
        for data in [bytes(6), b"\0\xff\xff\xff\xff\xff", b"\0\0\0\0\0\x80"]:
            self.assertEqual(zorvel.from_real48(data), 0.0)
        for zero in [0.0, -0.0, 5e-324, 2.0 ** -129]:
            self.assertEqual(zorvel.to_real48(zero), bytes(6))

    def test_rounding_to_nearest_ties_away_from_zero(self):
        for value, expected in [
                (1 + TIE, 1 + 2 * TIE),             # a tie goes away from zero
                (-(1 + TIE), -(1 + 2 * TIE)),
                (1 + 3 * TIE, 1 + 4 * TIE),         # also from an odd last place
                (1 + TIE * (1 - 2.0 ** -12), 1.0),  # just below the tie
                (2 - TIE, 2.0),                     # carried into the exponent
                (2.0 ** -128 * (1 - 2.0 ** -41), 2.0 ** -128),  # rounded up to the smallest
                (1e-300, 0.0),
                ((2 - 2.0 ** -39) * 2.0 ** 126 + 2.0 ** 86 * (1 - 2.0 ** -12), (2 - 2.0 ** -39) * 2.0 ** 126)]:
            with self.subTest(value=value):
                self.assertEqual(zorvel.from_real48(zorvel.to_real48(value)), expected)

    def test_out_of_range(self):
        for value in [2.0 ** 127, -2.0 ** 127, (2 - 2.0 ** -40) * 2.0 ** 126, math.inf, 1e300]:
            with self.subTest(value=value), self.assertRaises(OverflowError):
                zorvel.to_real48(value)
        with self.assertRaises(ValueError):
            zorvel.to_real48(math.nan)
        with self.assertRaises(ValueError):
            zorvel.from_real48(b"\x81\0\0\0\0")


class VersionTest(unittest.TestCase):
    def test_the_module_has_the_version_of_zorvel_h(self):
        header = pathlib.Path(__file__).parents[2] / "engine" / "include" / "zorvel.h"
        numbers = dict(re.findall(r"#define ZORVEL_VERSION_(MAJOR|MINOR|PATCH) (\d+)", header.read_text()))
        self.assertEqual(zorvel.__version__, "{MAJOR}.{MINOR}.{PATCH}".format(**numbers))


class LibrarySearchTest(unittest.TestCase):
    """The module imported in a fresh interpreter, with the library put in
    various places, and the system's search answering as told (so that the
    outcome does not depend on a libzorvel installed system-wide)."""

    def import_zorvel(self, package_dir, system=None, **environment):
        env = {k: v for k, v in os.environ.items() if k not in ("ZORVEL_LIBRARY", "PYTHONPATH")}
        env.update(environment, PYTHONPATH=str(package_dir))
        script = (f"import ctypes.util; ctypes.util.find_library = lambda name: {system!r}\n"
                  "import zorvel; print(zorvel.calc('2*PI'))")
        return subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True)

    def test_found_through_the_variable_beside_the_module_and_by_the_system(self):
        library = os.environ["ZORVEL_LIBRARY"]
        package = pathlib.Path(zorvel.__file__).parent
        done = self.import_zorvel(package.parent, ZORVEL_LIBRARY=library)
        self.assertEqual((done.returncode, done.stdout), (0, f"{2 * PI}\n"), done.stderr)
        done = self.import_zorvel(package.parent, system=library)
        self.assertEqual((done.returncode, done.stdout), (0, f"{2 * PI}\n"), done.stderr)
        with tempfile.TemporaryDirectory() as folder:
            shutil.copytree(package, pathlib.Path(folder, "zorvel"))
            shutil.copy(library, pathlib.Path(folder, "zorvel", "libzorvel.so.1"))
            done = self.import_zorvel(folder)
            self.assertEqual((done.returncode, done.stdout), (0, f"{2 * PI}\n"), done.stderr)

    def test_says_what_it_tried(self):
        package = pathlib.Path(zorvel.__file__).parent
        done = self.import_zorvel(package.parent, ZORVEL_LIBRARY="/nulle/part/libzorvel.so.1")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("ImportError: libzorvel introuvable ; essayé ZORVEL_LIBRARY : /nulle/part/libzorvel.so.1",
                      done.stderr)
        with tempfile.TemporaryDirectory() as folder:
            shutil.copytree(package, pathlib.Path(folder, "zorvel"))
            done = self.import_zorvel(folder, LD_LIBRARY_PATH="")
            beside = pathlib.Path(folder, "zorvel", "libzorvel.so.1").resolve()
            self.assertIn(f"à côté du module : {beside}", done.stderr)
            self.assertIn("ctypes.util.find_library('zorvel') : rien trouvé", done.stderr)
            self.assertIn("ZORVEL_LIBRARY", done.stderr)

    def test_a_library_that_is_not_zorvel(self):
        package = pathlib.Path(zorvel.__file__).parent
        other = ctypes.util.find_library("m")
        for how in [{"ZORVEL_LIBRARY": other}, {"system": other}]:
            with self.subTest(how=how):
                done = self.import_zorvel(package.parent, **how)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(f"ImportError: {other} n'est pas la bibliothèque ZORVEL : l'appel CALC lui manque.",
                              done.stderr)


if __name__ == "__main__":
    unittest.main()
