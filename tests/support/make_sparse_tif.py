#!/usr/bin/env python3
"""A whole TIF of 257 bytes with a side x side grey image in one strip that has no bytes (a sparse
strip, read as zeros): an image of any size that a test can make at once.

    make_sparse_tif.py <output> <side>"""
import sys

from claiming_tif import write_claiming_tif

side = int(sys.argv[2])
write_claiming_tif(sys.argv[1], side, side, 1, side, 1, sparse=True)
