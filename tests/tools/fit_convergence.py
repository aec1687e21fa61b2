#!/usr/bin/env python3
"""Checks that the parameter-set rebuilds see a fit that did not converge.

    fit_convergence.py KELVANE SOURCE_TREE

Runs the first fit of scripts/make_qm.py on H2 alone with a one-iteration
limit, so that the fitting task stops on its limit and says so, and reads
the output as the rebuilds do (make_mm0.fitted_group): the MM0 and MM
rebuilds must stop there with a message naming the fit, and the QM rebuild
(must_converge false) must keep the last iterate and say that it did. A
converged fit's output passes unchanged. Runs in a temporary folder,
removed at the end (a few seconds).
"""
import contextlib
import io
import os
import sys
import tempfile


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kelvane, tree = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sys.path.insert(0, os.path.join(tree, "scripts"))
    import make_models
    import make_mm0
    import make_qm
    os.environ.setdefault("basis", os.path.join(tree, "basis"))
    with open(os.path.join(make_qm.TRAINING, "stage1.inp"), encoding="ascii") as f:
        control = f.read()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        model = make_qm.start_model(kelvane, work)
        names = make_qm.write_training(kelvane, work, ["H2"], 1)
        outputs = {}
        for limit in (1, 100):
            text = make_qm.fit_input(control.replace("iter=100 ", "iter=%d " % limit), names, model)
            outputs[limit] = make_models.run(kelvane, work, "fit.inp", text)
    try:
        make_mm0.fitted_group(outputs[1], "the probe fit", "$qmdata")
        failures.append("a fit stopped by its iteration limit was taken as a fitted set")
    except SystemExit as stop:
        if "the probe fit did not converge: not converged within 1 iterations" not in str(stop):
            failures.append("the stop does not name the fit and its limit: %s" % stop)
    said = io.StringIO()
    with contextlib.redirect_stdout(said):
        group = make_mm0.fitted_group(outputs[1], "the probe fit", "$qmdata", must_converge=False)
    if not group.startswith("$qmdata\n") or "its last iterate is kept" not in said.getvalue():
        failures.append("the kept iterate is not the fit's last group, or the rebuild does not say so: %r"
                        % said.getvalue())
    if "fit warning" in outputs[100]:
        failures.append("the hundred-iteration probe fit of H2 did not converge")
    else:
        said = io.StringIO()
        with contextlib.redirect_stdout(said):
            make_mm0.fitted_group(outputs[100], "the probe fit", "$qmdata")
        if said.getvalue():
            failures.append("a converged fit is reported: %r" % said.getvalue())
    if failures:
        sys.exit("\n".join(failures))
    print("fit convergence: an unconverged fit stops the force-field rebuilds and is reported by the QM rebuild")


if __name__ == "__main__":
    main()
