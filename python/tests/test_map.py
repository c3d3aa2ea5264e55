"""Formula.map against the loop of f(x) it stands for, over the inputs a
script hands it."""
import array
import ctypes
import math
import random
import unittest

import zorvel

try:
    import numpy
except ImportError:
    numpy = None


def loop(f, xs, **values):
    """What map gives, one f.eval at a time: NaN where it raises."""
    ys = []
    for x in xs:
        try:
            ys.append(f.eval(**{f.variables[0]: x}, **values))
        except (zorvel.ZorvelError, OverflowError, ValueError):
            ys.append(math.nan)
    return ys


def same(a, b):
    """Equal bit for bit, NaN included."""
    return len(a) == len(b) and all(x == y or (math.isnan(x) and math.isnan(y)) for x, y in zip(a, b))


class MapTest(unittest.TestCase):
    XS = [0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 1 + 2.0 ** -40, -(1 + 2.0 ** -40), 2.0 ** 127, -1e300, 1e-300,
          math.inf, -math.inf, math.nan, (2 - 2.0 ** -39) * 2.0 ** 126, 2.0 ** -128]

    def xs(self):
        rng = random.Random(19)
        return self.XS + [rng.uniform(-3, 3) for _ in range(300)] + [rng.choice([-1, 1]) * 10.0 ** rng.uniform(-40, 40)
                                                                     for _ in range(300)]

    def test_the_same_as_the_loop_bit_for_bit(self):
        xs = self.xs()
        for text, variables, values in [("RAC(1-X²)", ("X",), {}), ("1/X", ("X",), {}), ("LN(X)*A", ("X", "A"), {"A": 3}),
                                        ("T*T*1E30", ("T",), {}), ("ARRONDI(X*1E8)", ("X",), {}),
                                        ("SIN(X)+COS(B)", ("X", "B"), {"B": 0.25})]:
            with self.subTest(text=text), zorvel.Formula(text, variables) as f:
                ys = f.map(xs, **values)
                self.assertIsInstance(ys, array.array)
                self.assertEqual(ys.typecode, "d")
                self.assertTrue(same(ys, loop(f, xs, **values)))
                self.assertTrue(f.valid)  # no failure's text left pending

    def test_in_degrees(self):
        try:
            zorvel.degrees()
            with zorvel.Formula("SIN(X)") as f:
                self.assertEqual(list(f.map([90, 180, 30])), loop(f, [90, 180, 30]))
                self.assertEqual(f.map([90])[0], 1.0)
        finally:
            zorvel.radians()

    def test_any_iterable_of_numbers_and_buffers_of_doubles(self):
        expected = [1.0, zorvel.calc("RAC(1-0.6*0.6)"), 0.0, math.nan]
        doubles = array.array("d", [0, 0.6, 1, 2])
        inputs = {"list": [0, 0.6, 1, 2], "generator": (x for x in [0, 0.6, 1, 2]), "tuple": (0, 0.6, True, 2),
                  "array": doubles, "read-only view": memoryview(doubles).toreadonly(),
                  "ctypes": (ctypes.c_double * 4)(0, 0.6, 1, 2), "floats": array.array("f", [0, 0.6, 1, 2])}
        if numpy is not None:
            inputs.update({"numpy": numpy.array([0, 0.6, 1, 2]), "numpy ints": numpy.array([0, 0, 1, 2]),
                           "numpy strided": numpy.array([0, 9, 0.6, 9, 1, 9, 2, 9])[::2],
                           "numpy big-endian": numpy.array([0, 0.6, 1, 2], dtype=">f8")})
        with zorvel.Formula("RAC(1-X²)") as f:
            for name, xs in inputs.items():
                with self.subTest(input=name):
                    ys = f.map(xs)
                    if name == "floats":  # the single-precision 0.6 is another number
                        expected_here = [1.0, f(array.array("f", [0.6])[0]), 0.0, math.nan]
                    elif name == "numpy ints":
                        expected_here = [1.0, 1.0, 0.0, math.nan]
                    else:
                        expected_here = expected
                    self.assertTrue(same(ys, expected_here), ys)
            self.assertEqual(doubles, array.array("d", [0, 0.6, 1, 2]))  # read, not written
            self.assertEqual(len(f.map([])), 0)
            if numpy is not None:
                self.assertEqual(numpy.asarray(f.map(numpy.zeros(3))).tolist(), [1.0, 1.0, 1.0])
            with self.assertRaises(TypeError):
                f.map(["1"])
            with self.assertRaises(TypeError):
                f.map(1.0)

    def test_raises_the_first_failure_on_request(self):
        with zorvel.Formula("1/ENT(X)+LN(X-1.5)") as f:
            for xs, error, index in [([2, 0.7, 0, 1.2], zorvel.DivisionByZeroError, 1),  # LN fails last
                                     ([2, 1.2, 0.7], zorvel.InvalidOperationError, 1),
                                     ([2, 3, math.inf, 0.7], zorvel.CapacityError, 2)]:
                with self.subTest(xs=xs):
                    with self.assertRaises(error) as caught:
                        f.map(xs, errors="raise")
                    self.assertEqual(caught.exception.index, index)
                    self.assertTrue(f.valid)
            self.assertEqual(list(f.map([2, 3], errors="raise")), [f(2), f(3)])
            with self.assertRaises(ValueError):
                f.map([1], errors="ignore")

    def test_values_of_the_other_variables(self):
        with zorvel.Formula("A*X", variables=("X", "A")) as f:
            self.assertEqual(list(f.map([1, 2], A=3)), [3.0, 6.0])
            with self.assertRaises(TypeError) as caught:
                f.map([1, 2])
            self.assertEqual(str(caught.exception), "Pas de valeur pour A, que la formule 'A*X' lit.")
            with self.assertRaises(TypeError):
                f.map([1, 2], A=1, x=2)
        f.close()
        with self.assertRaises(zorvel.ClosedFormulaError):
            f.map([1], A=1)


if __name__ == "__main__":
    unittest.main()
