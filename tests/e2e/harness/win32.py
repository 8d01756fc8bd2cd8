"""Win32 as the tests see it: the constants they use, paths and text in the form the probe takes
them, and the records it reports (windows, message boxes, registry values)."""

from __future__ import annotations

from dataclasses import dataclass
from pathlib import Path

REG_SZ = 1
REG_EXPAND_SZ = 2
REG_BINARY = 3
REG_DWORD = 4

WM_GETTEXTLENGTH = 0x000E
WM_CLOSE = 0x0010
WM_ENDSESSION = 0x0016
WM_COMMAND = 0x0111
WS_EX_TOPMOST = 0x00000008
WS_EX_LAYERED = 0x00080000

# The exit code of a program the harness ended (the probe's kStoppedExitCode).
STOPPED_EXIT_CODE = 0x4E494D


def windows_path(path: Path | str) -> str:
    """The path as Wine programs see it: the prefix maps drive Z: to the Unix root."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def escape_probe_text(text: str) -> str:
    """Text for a probe option: non-ASCII characters and backslashes as \\uXXXX escapes.

    `wine64 prog args` converts arguments with the Unix locale, so only ASCII is sure to arrive
    intact; the probe decodes the escapes. Escaping every backslash keeps a literal "\\u1234" in
    a path from being decoded.
    """
    escaped = []
    for character in text:
        if character == "\\" or not " " <= character <= "~":
            encoded = character.encode("utf-16-le")  # two units for a character beyond U+FFFF
            escaped.extend(f"\\u{int.from_bytes(encoded[i:i + 2], 'little'):04x}"
                           for i in range(0, len(encoded), 2))
        else:
            escaped.append(character)
    return "".join(escaped)


@dataclass(frozen=True)
class Rect:
    """A rectangle in screen pixels, which Win32 and X share here (there is no window manager);
    right and bottom are exclusive, as in Win32."""

    left: int
    top: int
    right: int
    bottom: int

    @property
    def width(self) -> int:
        return self.right - self.left

    @property
    def height(self) -> int:
        return self.bottom - self.top

    @property
    def center(self) -> tuple[int, int]:
        return ((self.left + self.right) // 2, (self.top + self.bottom) // 2)


@dataclass(frozen=True)
class Window:
    """A top-level window as the probe saw it."""

    hwnd: int
    pid: int
    class_name: str
    title: str
    rect: Rect
    visible: bool
    style: int
    ex_style: int

    @property
    def layered(self) -> bool:
        return bool(self.ex_style & WS_EX_LAYERED)

    @property
    def topmost(self) -> bool:
        return bool(self.ex_style & WS_EX_TOPMOST)

    @classmethod
    def from_probe(cls, line: dict) -> Window:
        return cls(line["hwnd"], line["pid"], line["class"], line["title"], Rect(*line["rect"]),
                   line["visible"], line["style"], line["ex_style"])


@dataclass(frozen=True)
class BoxButton:
    id: int     # IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7
    text: str   # as set, with the '&' that marks its mnemonic ("&Yes")
    rect: Rect


@dataclass(frozen=True)
class MessageBox:
    """A shown message box, read through Win32 (X cannot read a box's text)."""

    hwnd: int
    pid: int
    title: str
    texts: tuple[str, ...]  # the static texts, in the box's child order
    buttons: tuple[BoxButton, ...]

    @property
    def text(self) -> str:
        return "\n".join(self.texts)

    @property
    def button_texts(self) -> list[str]:
        return [button.text.replace("&", "") for button in self.buttons]

    def button(self, text: str) -> BoxButton:
        """The button showing that text ("Yes" or "&Yes")."""
        for button in self.buttons:
            if text in (button.text, button.text.replace("&", "")):
                return button
        raise LookupError(f"message box {self.title!r} has no button {text!r}")

    @classmethod
    def from_probe(cls, line: dict) -> MessageBox:
        buttons = tuple(BoxButton(b["id"], b["text"], Rect(*b["rect"])) for b in line["buttons"])
        return cls(line["hwnd"], line["pid"], line["title"], tuple(line["texts"]), buttons)


@dataclass(frozen=True)
class RegistryValue:
    type: int
    data: bytes                # exactly as stored (text as UTF-16LE with its terminating zero)
    text: str | None = None    # REG_SZ / REG_EXPAND_SZ: the stored text
    ansi: bytes | None = None  # REG_SZ / REG_EXPAND_SZ: what RegQueryValueExA hands a program

    @property
    def dword(self) -> int:
        if self.type != REG_DWORD:
            raise TypeError(f"registry value of type {self.type} is not a REG_DWORD")
        return int.from_bytes(self.data, "little")

    @classmethod
    def from_probe(cls, line: dict) -> RegistryValue:
        ansi = line.get("ansi")
        return cls(line["type"], bytes.fromhex(line["data"]), line.get("text"),
                   bytes.fromhex(ansi) if ansi is not None else None)
