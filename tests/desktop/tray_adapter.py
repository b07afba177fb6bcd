"""The adapter plugged into and unplugged from an umockdev testbed, for the program started after it is made."""
import re

import gi

gi.require_version("UMockdev", "1.0")
from gi.repository import UMockdev  # noqa: E402

USB = "/devices/pci0000:00/usb1/1-1"
HID = USB + "/1-1:1.0/0003:07C0:1110.0001"
HIDRAW = "/sys" + HID + "/hidraw/hidraw0"


def adapter_descriptor(header):
    """The adapter's report descriptor as the unit tests spell it (kAdapterDescriptor), without blanks."""
    text = open(header).read()
    body = text[text.index("kAdapterDescriptor ="):text.index(";", text.index("kAdapterDescriptor ="))]
    return "".join(re.findall(r'"([^"]*)"', body)).replace(" ", "")


class Testbed:
    def __init__(self, descriptor_header):
        self.bed = UMockdev.Testbed.new()
        self.descriptor = adapter_descriptor(descriptor_header)

    def root(self):
        return self.bed.get_root_dir()

    def plug(self):
        self.bed.add_from_string(
            f"P: {USB}\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n\n"
            f"P: {HID}\nE: SUBSYSTEM=hid\nE: HID_ID=0003:000007C0:00001110\nE: HID_UNIQ=\n"
            f"H: report_descriptor={self.descriptor}\n\n"
            f"P: {HID}/hidraw/hidraw0\nN: hidraw0\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/hidraw0\nA: dev=241:0\n")
        self.bed.uevent(HIDRAW, "add")

    def unplug(self):
        self.bed.uevent(HIDRAW, "remove")
        self.bed.remove_device(HIDRAW)
