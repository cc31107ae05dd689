#!/usr/bin/env python3
"""Exact reference for the number formatters' property test.

Reads lines "TEXTO<TAB>MIN<TAB>MAX<TAB>SAIDA" and prints each line whose SAIDA
differs from the text's value rounded half away from zero to MAX decimals,
trailing zeros dropped down to MIN, grouped by thousands with "." and "," as
the decimal mark. Exits 1 when any line differs.
"""
import sys
from decimal import ROUND_HALF_UP, Context, Decimal

CONTEXTO = Context(prec=5000, rounding=ROUND_HALF_UP)


def esperado(texto, minimo, maximo):
    valor = Decimal(texto.replace(",", ".", 1).strip())
    valor = valor.quantize(Decimal(1).scaleb(-maximo), context=CONTEXTO)
    sinal = "-" if valor < 0 else ""
    inteiros, _, fracao = f"{valor.copy_abs():f}".partition(".")
    while len(fracao) > minimo and fracao.endswith("0"):
        fracao = fracao[:-1]
    grupos = f"{int(inteiros):,}".replace(",", ".")
    return sinal + grupos + ("," + fracao if fracao else "")


def main():
    divergencias = 0
    for linha in sys.stdin:
        texto, minimo, maximo, saida = linha.rstrip("\n").split("\t")
        certo = esperado(texto, int(minimo), int(maximo))
        if certo != saida:
            divergencias += 1
            if divergencias <= 20:
                print(f"{texto!r} {minimo}..{maximo}: {saida!r}, esperado {certo!r}")
    print(f"{divergencias} divergências")
    sys.exit(1 if divergencias else 0)


if __name__ == "__main__":
    main()
