"""The bytes of a small PDF written by hand: its objects numbered from 1 in the order given, a
cross-reference table and a trailer. Shared by the script tests' PDF makers."""


def pdf_of(objects, trailer=b""):
    """objects: the body of each object, without its "N 0 obj" frame. trailer: more entries of the
    trailer dictionary (an Encrypt and an ID, say)."""
    pdf, offsets = b"%PDF-1.4\n", []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f\r\n" % (len(objects) + 1)
    pdf += b"".join(b"%010d 00000 n\r\n" % offset for offset in offsets)
    pdf += b"trailer\n<< /Size %d /Root 1 0 R%s >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, trailer and b" " + trailer, xref)
    return pdf
