"""The feed reader against a local HTTP server: the scene's feed fetched at start-up with the
program's agent, an item shown in the balloon, the tray command fetching again, a feed's joint
animation posing the character, and every kind of broken answer reported as a failed fetch in
bounded time while the program keeps running.

Drops come from nimbet-drop.exe, which drags a text onto the window under the pointer; which
dropped texts may become a fetch is tested natively (tests/unit/feed/feed_links_test.cpp).
"""

from __future__ import annotations

import time

import pytest

from characters import FIXTURE_CHARACTER
from feed_server import FeedServer
from harness import ROOT_COLOUR, WM_COMMAND, build_dir, colour_near, wait_until

WINDOW_CLASS = "vurozirire"
BALLOON_CLASS = "messagebox"
AGENT = "Nimbet 3D RSS Reader"
ID_FETCH_FEED = 115
KEY = "Software\\Nimbet"
START = (300, 300)

TITLE = "Feed headline for the balloon"
FEED = f"""<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Local news</title><link>http://127.0.0.1/</link>
<item><title>{TITLE}</title><description>What happened today.</description>
<link>http://127.0.0.1/item1</link></item>
</channel></rss>
"""

# The fixture's arm swung up to 1.5 rad about Z and back over the range, its joint keeping its
# place beside the body. Without the feed it swings between level and 0.7 rad (40°) up only.
ANIMATION = """<animation-data start="1" end="60">
<joint name="arm" parent="root">
<translatex num="1">1 30</translatex>
<translatey num="1">1 22</translatey>
<rotatez num="3">1 0 30 1.5 60 0</rotatez>
</joint>
</animation-data>
"""
# Window-relative: where the arm passes when raised beyond 1 rad, clear of the sign; the scene's
# own swing never reaches it.
RAISED_ARM_POINT = (167, 85)


def install(desktop, feed_url: str):
    """The fixture character with the feed in its scene, talking every second or two."""
    desktop.registry.write_dword(KEY, "winx", START[0])
    desktop.registry.write_dword(KEY, "winy", START[1])
    FIXTURE_CHARACTER.install(desktop.workdir)
    scene = desktop.workdir / FIXTURE_CHARACTER.command_line
    scene.write_text(scene.read_text(encoding="ascii") + f"rss: {feed_url}\nrandomMessage: 1 1\n",
                     encoding="ascii")


def start(desktop, feed_url: str):
    install(desktop, feed_url)
    program = desktop.start_nimbet(FIXTURE_CHARACTER.command_line)
    window = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20)
    return program, window.rect


def test_the_scenes_feed_is_fetched_with_the_agent_and_an_item_shows_in_the_balloon(desktop,
                                                                                     artifacts):
    with FeedServer(FEED) as server:
        program, _ = start(desktop, server.url("feed.xml"))
        wait_until(server.feed_requests, 20, "the start-up fetch")
        assert server.feed_requests()[0].agent == AGENT
        # Idle talk comes at every action end (2 s); about one in three shows a feed item.
        wait_until(lambda: f"RSS: {TITLE}".encode() in program.output_bytes(), 60,
                   "a feed item in the balloon")
        balloon = desktop.wait_for_window(BALLOON_CLASS, "message", program=program)
        image = desktop.screenshot_rect(balloon.rect)
        image.save(artifacts / "feed-item.png")
        assert sum(1 for p in image.getdata() if max(p) < 100) > 50  # text drawn

        desktop.post_message(WM_COMMAND, ID_FETCH_FEED, class_name=WINDOW_CLASS)
        wait_until(lambda: len(server.feed_requests()) >= 2, 20, "the fetch of command 115")
        assert program.running


@pytest.mark.parametrize("animated", [False, True], ids=["plain-feed", "animated-feed"])
def test_a_feeds_animation_poses_the_character(desktop, artifacts, animated):
    feed = FEED.replace("</channel>", (ANIMATION if animated else "") + "</channel>")
    with FeedServer(feed) as server:
        program, rect = start(desktop, server.url("feed.xml"))
        wait_until(server.feed_requests, 20, "the start-up fetch")
        time.sleep(2)  # the result reaches the interface thread and the next frames
        x, y = rect.left + RAISED_ARM_POINT[0], rect.top + RAISED_ARM_POINT[1]
        # Two swings: a raised arm covers the point for about a third of each.
        covered = []
        for _ in range(20):
            covered.append(not colour_near(desktop.pixel(x, y), ROOT_COLOUR))
            if covered[-1]:
                desktop.screenshot_rect(rect).save(artifacts / "raised.png")
            time.sleep(0.2)
        assert any(covered) == animated, covered
        assert program.running


def test_a_stopped_server_is_a_failed_fetch_and_the_program_keeps_running(desktop):
    server = FeedServer(FEED)
    url = server.url("feed.xml")
    server.stop()  # the port is closed: the connection is refused
    program, _ = start(desktop, url)
    box = desktop.wait_for_message_box("Nimbet Error", program=program, timeout=30)
    assert box.text == "URLが間違っているようです"
    # The character keeps moving while the box is open, and after it.
    assert program.running
    desktop.press_message_box_button("Nimbet Error", "OK")
    time.sleep(3)
    assert program.running
    assert "fetching " + url + " failed" in program.log_text()


def test_a_hanging_server_neither_freezes_the_character_nor_holds_up_its_exit(desktop):
    with FeedServer(FEED) as server:
        program, rect = start(desktop, server.url("silent"))
        wait_until(lambda: server.requests, 20, "the start-up fetch")
        desktop.post_message(WM_COMMAND, ID_FETCH_FEED, class_name=WINDOW_CLASS)
        first = desktop.screenshot_rect(rect)
        time.sleep(0.5)
        assert desktop.screenshot_rect(rect) != first  # still animating
        began = time.monotonic()
        desktop.press_keys("Escape", at=rect.center)
        assert program.wait(10) == 0
        assert time.monotonic() - began < 5
        assert len(server.requests) == 1  # command 115 waited for the running fetch


def drop(desktop, rect, text):
    point = (rect.left + FIXTURE_CHARACTER.solid_points[0][0],
             rect.top + FIXTURE_CHARACTER.solid_points[0][1])
    desktop.move_mouse(*point)
    dropper = desktop.start_program(build_dir() / "nimbet-drop.exe", text)
    assert dropper.wait(20) == 0, dropper.output_bytes()


def test_a_url_dropped_on_the_character_is_fetched_and_other_text_is_not(desktop):
    with FeedServer(FEED) as server:
        FIXTURE_CHARACTER.install(desktop.workdir)  # no feed of its own
        program = desktop.start_nimbet(FIXTURE_CHARACTER.command_line)
        rect = desktop.wait_for_window(WINDOW_CLASS, program=program, timeout=20).rect

        drop(desktop, rect, "C:\\Windows\\notepad.exe")
        wait_until(lambda: "dropped text is no http" in program.log_text(), 10,
                   "the refusal of a dropped path")
        drop(desktop, rect, server.url("feed.xml"))
        wait_until(server.feed_requests, 20, "the fetch of the dropped URL")
        assert server.feed_requests()[0].agent == AGENT
        # A dropped feed is printed with its items.
        wait_until(lambda: f"  TITLE: {TITLE}".encode() in program.output_bytes(), 20,
                   "the dropped feed's items")
        assert len(server.requests) == 1 and program.running


# Each answer with the longest it may take: the slow body is given up after the whole fetch's
# 30 s, a silent server after the 10 s receive time-out.
HOSTILE = [
    ("not-found", 15), ("server-error", 15), ("redirect-loop", 30), ("huge", 30),
    ("slow", 50), ("silent", 30), ("cut", 30), ("bad-encoding", 15), ("not-xml", 15),
]


@pytest.mark.parametrize("path,seconds", HOSTILE, ids=[p for p, _ in HOSTILE])
def test_a_broken_answer_is_a_failed_fetch_in_bounded_time(desktop, path, seconds):
    with FeedServer(FEED) as server:
        began = time.monotonic()
        fetch = desktop.start_program(build_dir() / "nimbet-fetch.exe", server.url(path))
        assert fetch.wait(seconds + 10) == 1
        took = time.monotonic() - began
        assert fetch.output_bytes().startswith(b"succeeded=0"), fetch.output_bytes()
        assert took < seconds, took
        assert server.requests and all(r.agent == AGENT for r in server.requests)


def test_a_good_answer_is_a_feed(desktop):
    with FeedServer(FEED) as server:
        fetch = desktop.start_program(build_dir() / "nimbet-fetch.exe", server.url("feed.xml"))
        assert fetch.wait(20) == 0
        assert fetch.output_bytes().strip() == b"succeeded=1 items=1"


# Each Location gives a part of the feed's address: "/feed.xml", "feed.xml" and
# "//127.0.0.1:PORT/feed.xml".
PARTIAL_REDIRECTS = ["redirect-absolute-path", "redirect-relative-path", "redirect-network-path"]


@pytest.mark.parametrize("path", PARTIAL_REDIRECTS)
def test_a_redirect_to_a_partial_address_reaches_the_feed(desktop, path):
    with FeedServer(FEED) as server:
        fetch = desktop.start_program(build_dir() / "nimbet-fetch.exe", server.url(path))
        assert fetch.wait(20) == 0, fetch.output_bytes()
        assert fetch.output_bytes().strip() == b"succeeded=1 items=1"
        assert [r.path for r in server.requests] == ["/" + path, "/feed.xml"]


def test_a_feed_broken_after_its_items_gives_those_items(desktop):
    feed = FEED.replace("</item>", "</item>\n<item><title>Second headline</title></item>", 1)
    with FeedServer(feed) as server:
        fetch = desktop.start_program(build_dir() / "nimbet-fetch.exe",
                                      server.url("broken-after-items"))
        assert fetch.wait(20) == 0, fetch.output_bytes()
        assert fetch.output_bytes().strip() == b"succeeded=1 items=2"
