"""The peer of XMLnumWaveFmXPath: lxml reads the document and turns every
space-separated token of the selected text into a float, into an array('d').

    python3 lxml_numbers.py FILE XPATH      XPATH selects text nodes
"""
import sys
from array import array

from lxml import etree

document = etree.parse(sys.argv[1])
numbers = array("d", [float(token) for text in document.xpath(sys.argv[2]) for token in text.split()])
print(len(numbers))
