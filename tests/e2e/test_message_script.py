"""Reading "message.xml" in the program, with Windows' own code-page tables: a script in UTF-8,
Shift-JIS or EUC-JP gives the same tree (printed on standard output at start-up, its texts in
Shift-JIS), and a script the program cannot use is reported on standard error while the program
runs on."""

from __future__ import annotations

import pytest

from characters import FIXTURE_CHARACTER
from harness import WM_CLOSE

WINDOW_CLASS = "vurozirire"
TEXTS = ["なでなでしてくれるの？ありがとう！", "えへへ。"]
SCRIPT = """<?xml version="1.0" encoding="{encoding}"?>
<nimbet>
  <sequence name="pat" pick="pick_body" start="1" end="60">
    <message frame="50">{0}</message>
    <message frame="30">{1}</message>
  </sequence>
</nimbet>
"""
FIRST_PASS_REPORT = "  *** Parse error at line 1:"
SECOND_PASS_REPORT = "Parse error at line"


def run_with_script(desktop, script: bytes):
    """Starts the fixture with this message.xml, ends it once its window shows, and returns what
    it wrote on standard output (the tree) and standard error."""
    FIXTURE_CHARACTER.install(desktop.workdir)
    (desktop.workdir / "message.xml").write_bytes(script)
    program = desktop.start_nimbet(FIXTURE_CHARACTER.command_line)
    desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    desktop.post_message(WM_CLOSE, class_name=WINDOW_CLASS)
    assert program.wait(timeout=15) == 0
    return program.output_bytes().replace(b"\r\n", b"\n"), program.log_text()


@pytest.mark.parametrize("declared, codec", [
    ("UTF-8", "utf-8"), ("shift-jis", "cp932"), ("SHIFT-JIS", "cp932"), ("euc-jp", "euc_jp"),
])
def test_a_script_in_each_encoding_reads_into_the_same_tree(desktop, declared, codec):
    script = SCRIPT.format(*TEXTS, encoding=declared).encode(codec)
    tree, errors = run_with_script(desktop, script)
    assert b"[nimbet]\n" in tree
    assert b"[sequence]\n  name = pat\n  pick = pick_body\n  start = 1\n  end = 60\n" in tree
    for text in TEXTS:
        assert b"\n" + text.encode("cp932") + b"\n" in tree
    # The parser knows no Japanese encoding: it stops at the declaration, and the retry reads
    # the whole document converted.
    assert (FIRST_PASS_REPORT in errors) == (codec != "utf-8")
    assert SECOND_PASS_REPORT not in errors.replace(FIRST_PASS_REPORT, "")


@pytest.mark.parametrize("script, partial_tree", [
    # Cut off: what was read before the fault stays.
    (b'<nimbet><sequence name="pat" pick="pick_body"><message>a', b"[sequence]"),
    # The underscore spelling is no encoding the reader knows: nothing is read.
    (SCRIPT.format(*TEXTS, encoding="Shift_JIS").encode("cp932"), None),
    (b"not xml at all", None),
])
def test_an_unusable_script_is_reported_and_the_program_runs_on(desktop, script, partial_tree):
    tree, errors = run_with_script(desktop, script)
    assert SECOND_PASS_REPORT in errors
    assert tree.startswith(b"[root tag]\n")
    if partial_tree:
        assert partial_tree in tree
    else:
        assert b"[nimbet]" not in tree
