#!/usr/bin/env python3
"""Cuts one of the forms' fonts at build time.

  cortar_fonte.py ORIGEM.ttf CARACTERES.txt SAIDA.ttf

Keeps the glyphs of the code points in CARACTERES (pyftsubset's
--unicodes-file form), with their advance widths, hinting and kerning (the
GPOS feature and the legacy 'kern' table, which WebKit applies to digits):
the forms lay out as they did with the system's copy. "Liberation" is a
Reserved Font Name of the SIL Open Font License, which a modified version may
not carry, so the cut font is named "Dorvane" instead; its copyright notice
and license stay in the name table. Deterministic: the header's dates are
kept. Debian package: python3-fonttools.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# copyright, family, style, unique id, full name, version, PostScript name,
# license and its address
NOMES = [0, 1, 2, 3, 4, 5, 6, 13, 14]
# the ones that carry the font's name
NOMES_DA_FONTE = {1, 3, 4, 6, 16, 17}


def codigos(caminho):
    saida = []
    with open(caminho, encoding="utf-8") as f:
        for linha in f:
            linha = linha.split("#", 1)[0].strip()
            if linha:
                saida.extend(subset.parse_unicodes(linha))
    return saida


def main():
    origem, caracteres, saida = sys.argv[1:4]
    opcoes = subset.Options()
    opcoes.legacy_kern = True
    opcoes.name_IDs = NOMES
    # FontForge's own time stamps
    opcoes.drop_tables += ["FFTM"]
    fonte = TTFont(origem, recalcTimestamp=False)
    cortador = subset.Subsetter(opcoes)
    cortador.populate(unicodes=codigos(caracteres))
    cortador.subset(fonte)
    for registro in fonte["name"].names:
        if registro.nameID in NOMES_DA_FONTE:
            registro.string = registro.toUnicode().replace("Liberation", "Dorvane")
    fonte.save(saida)


if __name__ == "__main__":
    main()
