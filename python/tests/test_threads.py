"""The zorvel module under threads and the collector, as scripts meet them."""
import gc
import os
import subprocess
import sys
import textwrap
import threading
import unittest

import zorvel


class CollectorTest(unittest.TestCase):
    def test_a_collection_during_a_call_does_not_hang(self):
        # Every allocation collects, so formulas lost in cycles, and objects
        # whose finalizer closes their formula, are finalized inside the
        # module's calls, with its lock taken.
        script = textwrap.dedent("""
            import gc, zorvel
            class Curve:
                def __init__(self):
                    self.formula = zorvel.Formula("X*3")
                    self.itself = self
                def __del__(self):
                    self.formula.close()
            gc.set_threshold(1)
            for i in range(300):
                f = zorvel.Formula("X*2")
                f.itself = f
                assert f(i) == 2 * i
                assert Curve().formula(i) == 3 * i
            print("fini")
        """)
        done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60,
                              env=os.environ)
        self.assertEqual((done.returncode, done.stdout), (0, "fini\n"), done.stderr)

    def test_formulas_lost_in_cycles_give_their_slots_back(self):
        gc.disable()
        try:
            for i in range(3 * zorvel.MAX_FORMULAS):  # never collected but when the slots run out
                f = zorvel.Formula("X+1")
                f.itself = f
                self.assertEqual(f(i), i + 1)
            del f
            kept = [zorvel.Formula("X") for _ in range(zorvel.MAX_FORMULAS)]
            with self.assertRaises(zorvel.SlotsTakenError):
                zorvel.Formula("X")  # live formulas are not taken back
            self.assertEqual(kept[-1](5), 5.0)
            del kept
        finally:
            gc.enable()
            gc.collect()


class ClosedFormulaTest(unittest.TestCase):
    def test_a_closed_formula_never_evaluates_the_one_in_its_slot(self):
        others = []
        for _ in range(300):
            one = zorvel.Formula("1+0*X")
            seen = []

            def evaluate():
                while True:
                    try:
                        seen.append(one(0))
                    except zorvel.ClosedFormulaError as error:
                        seen.append(str(error))
                        return

            thread = threading.Thread(target=evaluate)
            thread.start()
            while not seen and thread.is_alive():
                pass
            one.close()
            others.append(zorvel.Formula("2+0*X"))  # the slot just freed
            thread.join()
            self.assertEqual(set(seen), {1.0, "La formule est fermée."})
            self.assertEqual(seen[-1], "La formule est fermée.")
            others.pop().close()


if __name__ == "__main__":
    unittest.main()
