#!/usr/bin/env python3
"""A stand-in for the desktop's Secret Service (org.freedesktop.secrets) on a session bus.

It keeps its secrets in memory, speaks the "plain" session only, and asks "the user" the way a
keyring does: through a Prompt object whose Completed signal comes when the user answers. Here
the answer comes by itself after --answer-after seconds (never, when that is negative). With
--leave-after, the keyring ends that many seconds after it shows a prompt, without answering it,
as a keyring that crashes or is ended with the session does. It tells its owner what it does, one
line at a time on standard output:

  READY                       the name is taken; calls are answered from now on
  PROMPT <what>               a prompt was shown (what: unlock, create-collection)
  ANSWERED <what>             the prompt's answer went out
  STORED <name>               an item was created or replaced (name: its label, and "/" and the
                              key the client keeps it under, when it gives one)
  DELETED <name>              an item was deleted
  LEAVING                     it ends now (--leave-after)

Scenarios (--scenario):
  locked         the default keyring exists but is locked: the first use asks to unlock it
  no-collection  there is no keyring yet: the first write asks to make one
  unlocked       the default keyring is open: nothing is asked
  silent         the name is taken, and then nothing is ever answered
"""
import argparse
import os
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.secrets"
ROOT = "/org/freedesktop/secrets"
S = "org.freedesktop.Secret."
PROPS = "org.freedesktop.DBus.Properties"
COLLECTION_PATH = ROOT + "/collection/login"
ALIAS_PATH = ROOT + "/aliases/default"


def say(line):
    print(line, flush=True)


class NoSuchObject(dbus.DBusException):
    _dbus_error_name = S + "Error.NoSuchObject"


class IsLocked(dbus.DBusException):
    _dbus_error_name = S + "Error.IsLocked"


class NotSupported(dbus.DBusException):
    _dbus_error_name = "org.freedesktop.DBus.Error.NotSupported"


class Prompt(dbus.service.Object):
    """Answers after the configured delay; a Dismiss answers at once, dismissed."""

    def __init__(self, keyring, path, what, on_answer):
        super().__init__(keyring.bus, path)
        self.keyring = keyring
        self.path = path
        self.what = what
        self.on_answer = on_answer
        self.done = False

    @dbus.service.method(S + "Prompt", in_signature="s")
    def Prompt(self, window_id):
        say("PROMPT " + self.what)
        if self.keyring.answer_after >= 0:
            GLib.timeout_add(int(self.keyring.answer_after * 1000), self.answer)
        if self.keyring.leave_after is not None:
            GLib.timeout_add(int(self.keyring.leave_after * 1000), self.leave)

    def leave(self):
        say("LEAVING")
        os._exit(0)

    @dbus.service.method(S + "Prompt")
    def Dismiss(self):
        if not self.done:
            self.done = True
            say("DISMISSED " + self.what)
            self.Completed(True, dbus.String("", variant_level=1))

    def answer(self):
        if not self.done:
            self.done = True
            result = self.on_answer()
            say("ANSWERED " + self.what)
            self.Completed(False, result)
        return False

    @dbus.service.signal(S + "Prompt", signature="bv")
    def Completed(self, dismissed, result):
        pass


class PropertiesObject(dbus.service.Object):
    """An object whose properties are what props() gives; a Set goes to set_property."""

    def props(self):
        return {}

    def set_property(self, name, value):
        raise NotSupported("read-only: " + name)

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.props()[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props()

    @dbus.service.method(PROPS, in_signature="ssv")
    def Set(self, interface, name, value):
        self.set_property(name, value)


class Item(PropertiesObject):
    def __init__(self, keyring, collection, path, label, attributes, secret, content_type):
        super().__init__(keyring.bus, path)
        self.keyring = keyring
        self.collection = collection
        self.path = path
        self.label = label
        self.attributes = dict(attributes)
        self.secret = bytes(secret)
        self.content_type = content_type
        self.created = int(time.time())

    def name(self):
        """The label, and the key a client keeps the item under (its "user" attribute) when it has one."""
        key = self.attributes.get("user")
        return self.label + ("/" + str(key) if key else "")

    def props(self):
        return {
            "Locked": dbus.Boolean(self.collection.locked),
            "Attributes": dbus.Dictionary(self.attributes, signature="ss"),
            "Label": dbus.String(self.label),
            "Created": dbus.UInt64(self.created),
            "Modified": dbus.UInt64(self.created),
        }

    def set_property(self, name, value):
        if name == "Label":
            self.label = str(value)
        elif name == "Attributes":
            self.attributes = dict(value)

    @dbus.service.method(S + "Item", out_signature="o")
    def Delete(self):
        if self.collection.locked:
            raise IsLocked("locked")
        self.collection.items.remove(self)
        self.remove_from_connection()
        say("DELETED " + self.name())
        return dbus.ObjectPath("/")

    @dbus.service.method(S + "Item", in_signature="o", out_signature="(oayays)")
    def GetSecret(self, session):
        if self.collection.locked:
            raise IsLocked("locked")
        return self.keyring.secret_struct(session, self)

    @dbus.service.method(S + "Item", in_signature="(oayays)")
    def SetSecret(self, secret):
        self.secret = bytes(secret[2])


class Collection(PropertiesObject):
    def __init__(self, keyring, path, label):
        super().__init__(keyring.bus, path)
        self.keyring = keyring
        self.path = path
        self.label = label
        self.locked = False
        self.items = []
        self.counter = 0

    def props(self):
        return {
            "Items": dbus.Array([dbus.ObjectPath(i.path) for i in self.items], signature="o"),
            "Label": dbus.String(self.label),
            "Locked": dbus.Boolean(self.locked),
            "Created": dbus.UInt64(0),
            "Modified": dbus.UInt64(0),
        }

    def set_property(self, name, value):
        if name == "Label":
            self.label = str(value)

    def search(self, attributes):
        return [i for i in self.items if all(i.attributes.get(k) == v for k, v in attributes.items())]

    @dbus.service.method(S + "Collection", in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attributes):
        return dbus.Array([dbus.ObjectPath(i.path) for i in self.search(attributes)], signature="o")

    def create(self, properties, secret, replace):
        label = str(properties.get(S + "Item.Label", ""))
        attributes = dict(properties.get(S + "Item.Attributes", {}))
        if replace:
            for old in self.search(attributes):
                if old.attributes == attributes:
                    old.secret = bytes(secret[2])
                    old.label = label
                    say("STORED " + old.name())
                    return old
        self.counter += 1
        item = Item(self.keyring, self, "%s/%d" % (self.path, self.counter), label, attributes, secret[2], secret[3])
        self.items.append(item)
        say("STORED " + item.name())
        return item

    @dbus.service.method(S + "Collection", in_signature="a{sv}(oayays)b", out_signature="oo")
    def CreateItem(self, properties, secret, replace):
        if self.locked:
            # As a keyring does: the write waits behind the prompt that unlocks the collection.
            def unlock_and_create():
                self.locked = False
                return dbus.ObjectPath(self.create(properties, secret, replace).path, variant_level=1)

            prompt = self.keyring.new_prompt("unlock", unlock_and_create)
            return dbus.ObjectPath("/"), dbus.ObjectPath(prompt.path)
        return dbus.ObjectPath(self.create(properties, secret, replace).path), dbus.ObjectPath("/")

    @dbus.service.method(S + "Collection", out_signature="o")
    def Delete(self):
        return dbus.ObjectPath("/")


class Alias(dbus.service.Object):
    """The default alias: the default collection's calls, or "no such object" while there is none."""

    def __init__(self, keyring):
        super().__init__(keyring.bus, ALIAS_PATH)
        self.keyring = keyring

    def target(self):
        if self.keyring.default is None:
            raise NoSuchObject("no default collection")
        return self.keyring.default

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.target().Get(interface, name)

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.target().GetAll(interface)

    @dbus.service.method(S + "Collection", in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attributes):
        return self.target().SearchItems(attributes)

    @dbus.service.method(S + "Collection", in_signature="a{sv}(oayays)b", out_signature="oo")
    def CreateItem(self, properties, secret, replace):
        return self.target().CreateItem(properties, secret, replace)


class Service(PropertiesObject):
    def __init__(self, bus, scenario, answer_after, leave_after):
        super().__init__(bus, ROOT)
        self.bus = bus
        self.answer_after = answer_after
        self.leave_after = leave_after
        self.prompts = 0
        self.sessions = 0
        self.default = None
        self.collections = []
        if scenario != "no-collection":
            self.default = Collection(self, COLLECTION_PATH, "Login")
            self.default.locked = scenario == "locked"
            self.collections.append(self.default)
        self.alias = Alias(self)

    def new_prompt(self, what, on_answer):
        self.prompts += 1
        return Prompt(self, "%s/prompt/p%d" % (ROOT, self.prompts), what, on_answer)

    def find_item(self, path):
        for collection in self.collections:
            for item in collection.items:
                if item.path == path:
                    return item
        return None

    def secret_struct(self, session, item):
        return dbus.Struct(
            (dbus.ObjectPath(session), dbus.ByteArray(b""), dbus.ByteArray(item.secret), dbus.String(item.content_type)),
            signature="oayays",
        )

    def props(self):
        return {"Collections": dbus.Array([dbus.ObjectPath(c.path) for c in self.collections], signature="o")}

    @dbus.service.method(S + "Service", in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, value):
        # Only the plain transfer: the client falls back to it when its first choice is refused.
        if algorithm != "plain":
            raise NotSupported("only plain")
        self.sessions += 1
        return dbus.String("", variant_level=1), dbus.ObjectPath("%s/session/s%d" % (ROOT, self.sessions))

    @dbus.service.method(S + "Service", in_signature="a{sv}s", out_signature="oo")
    def CreateCollection(self, properties, alias):
        def make():
            collection = Collection(self, COLLECTION_PATH, str(properties.get(S + "Collection.Label", "")))
            self.collections.append(collection)
            if alias == "default":
                self.default = collection
            return dbus.ObjectPath(collection.path, variant_level=1)

        prompt = self.new_prompt("create-collection", make)
        return dbus.ObjectPath("/"), dbus.ObjectPath(prompt.path)

    @dbus.service.method(S + "Service", in_signature="a{ss}", out_signature="aoao")
    def SearchItems(self, attributes):
        unlocked, locked = [], []
        for collection in self.collections:
            for item in collection.search(attributes):
                (locked if collection.locked else unlocked).append(dbus.ObjectPath(item.path))
        return dbus.Array(unlocked, signature="o"), dbus.Array(locked, signature="o")

    @dbus.service.method(S + "Service", in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        waiting = [c for c in self.collections if c.locked]
        if not waiting:
            return dbus.Array(objects, signature="o"), dbus.ObjectPath("/")

        def unlock():
            for collection in waiting:
                collection.locked = False
            return dbus.Array(objects, signature="o", variant_level=1)

        prompt = self.new_prompt("unlock", unlock)
        return dbus.Array([], signature="o"), dbus.ObjectPath(prompt.path)

    @dbus.service.method(S + "Service", in_signature="ao", out_signature="aoo")
    def Lock(self, objects):
        for collection in self.collections:
            collection.locked = True
        return dbus.Array(objects, signature="o"), dbus.ObjectPath("/")

    @dbus.service.method(S + "Service", in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, items, session):
        found = {}
        for path in items:
            item = self.find_item(path)
            if item is not None and not item.collection.locked:
                found[dbus.ObjectPath(path)] = self.secret_struct(session, item)
        return dbus.Dictionary(found, signature="o(oayays)")

    @dbus.service.method(S + "Service", in_signature="s", out_signature="o")
    def ReadAlias(self, name):
        if name == "default" and self.default is not None:
            return dbus.ObjectPath(self.default.path)
        return dbus.ObjectPath("/")

    @dbus.service.method(S + "Service", in_signature="so")
    def SetAlias(self, name, collection):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scenario", default="locked",
                        choices=["locked", "no-collection", "unlocked", "silent"])
    parser.add_argument("--answer-after", type=float, default=7.0)
    parser.add_argument("--leave-after", type=float, default=None)
    args = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(SERVICE, bus, do_not_queue=True)
    service = Service(bus, args.scenario, args.answer_after, args.leave_after)
    # Its owner's end hangs up its standard input (a pipe): a test that ends in a hurry leaves no
    # keyring behind.
    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_HUP | GLib.IO_ERR, lambda fd, condition: os._exit(0))
    say("READY")
    if args.scenario == "silent":
        # The name stays taken, and no call is ever read.
        while True:
            time.sleep(3600)
    loop = GLib.MainLoop()
    try:
        loop.run()
    finally:
        del name, service


if __name__ == "__main__":
    sys.exit(main())
