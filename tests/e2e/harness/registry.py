"""HKEY_CURRENT_USER of a desktop's Wine prefix, read and written through the probe with the Win32
calls the program uses, so types and bytes are exact (`reg query` shows non-ASCII text as '?')."""

from __future__ import annotations

from typing import Callable

from .win32 import RegistryValue

# The program's own keys, removed before every test.
NIMBET_KEYS = ("Software\\Nimbet", "Software\\Nimbet.pending")

# (found, result lines) of one probe command; see Desktop.probe.
ProbeRunner = Callable[..., tuple[bool, list[dict]]]


class Registry:
    """Keys are given without the hive: "Software\\Nimbet"."""

    def __init__(self, probe: ProbeRunner):
        self._probe = probe

    def values(self, key: str) -> dict[str, RegistryValue] | None:
        """Every value of the key by name ("" is the default value); None when the key is absent."""
        found, lines = self._probe("reg-read", key=key)
        if not found:
            return None
        return {line["name"]: RegistryValue.from_probe(line) for line in lines}

    def read(self, key: str, name: str) -> RegistryValue | None:
        found, lines = self._probe("reg-read", key=key, name=name)
        return RegistryValue.from_probe(lines[0]) if found else None

    def write_dword(self, key: str, name: str, value: int) -> None:
        self._probe("reg-write", key=key, name=name, type="dword", data=str(value))

    def write_text(self, key: str, name: str, text: str) -> None:
        self._probe("reg-write", key=key, name=name, type="sz", data=text)

    def write_binary(self, key: str, name: str, data: bytes) -> None:
        self._probe("reg-write", key=key, name=name, type="binary", data=data.hex())

    def delete_key(self, key: str) -> bool:
        """Deletes the key with everything below it; False when it did not exist."""
        found, _ = self._probe("reg-delete", key=key)
        return found
