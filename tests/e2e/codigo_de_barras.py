#!/usr/bin/env python3
"""The access key's bar code scans from the printed page.

  codigo_de_barras.py DORVANE_DOC PASTA XML...
  codigo_de_barras.py DORVANE_DOC PASTA --corpus PASTA_DE_AMOSTRAS

Each document is drawn by `dorvane-doc html`, printed to PDF through
WebKitGTK as the viewer prints (scripts/conferir_formularios.py imprimir;
needs a display, run under xvfb-run), page 1 is rendered at 200 dpi with
pdftoppm (a receipt's last page, where its key stands after the items), and
zbarimg must read the document's key from the whole page, as a clerk's hand
scanner would, and on a receipt its QR code, the consultation URL as the
document holds it. An NF-e in contingency on security paper (FS-IA, FS-DA)
must also give its second code, the "dados da NF-e", which this script
composes on its own from the document. With --corpus every NF-e, NFC-e and CT-e of the folder is
tried (other files are skipped); exit 77 when the folder is missing. That
run prints every sample, a few minutes' work, so it is not part of the
suite:

  xvfb-run -a /usr/bin/python3 tests/e2e/codigo_de_barras.py \
      build/dev/tools/dorvane-doc/dorvane-doc /tmp/codigos --corpus ../shared/fixtures

Prints one line per document and a summary; exits 1 on a failure.
"""
import json
import os
import shutil
import subprocess
import sys
import time

AQUI = os.path.dirname(os.path.abspath(__file__))
CONFERIR = os.path.join(AQUI, "..", "..", "scripts", "conferir_formularios.py")
DPI = 200


def rodar(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


UFS = {"RO": "11", "AC": "12", "AM": "13", "RR": "14", "PA": "15", "AP": "16", "TO": "17",
       "MA": "21", "PI": "22", "CE": "23", "RN": "24", "PB": "25", "PE": "26", "AL": "27",
       "SE": "28", "BA": "29", "MG": "31", "ES": "32", "RJ": "33", "SP": "35", "PR": "41",
       "SC": "42", "RS": "43", "MS": "50", "MT": "51", "GO": "52", "DF": "53", "EX": "99"}


def positivo(texto):
    try:
        return float(texto) > 0
    except ValueError:
        return False


def dados_da_nfe(doc):
    """The 36 digits of the second code of an FS-IA or FS-DA DANFE, or ""."""
    if doc.get("tipo") != "nfe" or doc.get("tipoEmissao") not in ("2", "5"):
        return ""
    dest = doc.get("destinatario", {})
    uf = UFS.get(dest.get("endereco", {}).get("uf", ""), "")
    totais = doc.get("totais", {})
    documento = "" if uf == "99" else "".join(c for c in dest.get("documento", "") if c.isdigit())
    centavos = str(round(float(totais.get("valorTotal") or "0") * 100))
    dados = (uf + doc["tipoEmissao"] + documento.zfill(14) + centavos.zfill(14)
             + ("1" if positivo(totais.get("valorIcms", "")) else "2")
             + ("1" if positivo(totais.get("valorIcmsSt", "")) else "2")
             + doc.get("dataEmissao", "")[8:10])
    soma = sum(int(c) * (2 + i % 8) for i, c in enumerate(reversed(dados)))
    return dados + str(0 if soma % 11 < 2 else 11 - soma % 11)


def preparar(doc_tool, pasta, xml):
    """(name, expected codes, kind, html path, QR text), or None when the file is no
    document."""
    lido = rodar([doc_tool, "json", xml])
    if lido.returncode != 0:
        return None
    doc = json.loads(lido.stdout)
    nome = os.path.splitext(os.path.basename(xml))[0]
    html = os.path.join(pasta, nome + ".html")
    pagina = rodar([doc_tool, "html", xml])
    if pagina.returncode != 0:
        return None
    with open(html, "w", encoding="utf-8") as f:
        f.write(pagina.stdout)
    codigos = [c for c in (doc.get("chave", ""), dados_da_nfe(doc)) if c]
    return nome, codigos, doc.get("tipo", ""), html, doc.get("qrCode", "").strip()


def ultima_pagina(pdf):
    r = rodar(["pdfinfo", pdf])
    for linha in r.stdout.splitlines():
        if linha.startswith("Pages:"):
            return int(linha.split()[1])
    return 1


def ler_codigos(pdf, png_base, pagina, simbologia="code128"):
    r = rodar(["pdftoppm", "-r", str(DPI), "-f", str(pagina), "-l", str(pagina), "-gray",
               "-png", "-singlefile", pdf, png_base])
    if r.returncode != 0:
        return None
    r = rodar(["zbarimg", "--raw", "-q", "-Sdisable", f"-S{simbologia}.enable",
               png_base + ".png"])
    return r.stdout.split("\n") if r.returncode == 0 else []


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    doc_tool, pasta = argv[1], argv[2]
    if argv[3] == "--corpus":
        origem = argv[4]
        if not os.path.isdir(origem):
            print(f"sem amostras em {origem}")
            return 77
        xmls = sorted(os.path.join(origem, n) for n in os.listdir(origem) if n.endswith(".xml"))
    else:
        xmls = argv[3:]
    for ferramenta in ("pdftoppm", "pdfinfo", "zbarimg"):
        if shutil.which(ferramenta) is None:
            print(f"{ferramenta} ausente")
            return 77

    os.makedirs(pasta, exist_ok=True)
    inicio = time.monotonic()
    documentos = [d for d in (preparar(doc_tool, pasta, x) for x in xmls) if d is not None]
    documentos = [d for d in documentos if d[2] in ("nfe", "nfce", "cte") and d[1]]
    if not documentos:
        print("nenhum documento")
        return 1
    impressao = rodar([sys.executable, CONFERIR, "imprimir"] + [d[3] for d in documentos])
    if impressao.returncode != 0:
        print(impressao.stderr, file=sys.stderr)

    falhas = 0
    for nome, esperados, tipo, html, qr in documentos:
        pdf = html[:-len(".html")] + ".pdf"
        # The A4 forms carry the key at the top of page 1; the receipt after
        # its items, so on its last page.
        codigos = None
        if os.path.exists(pdf):
            pagina = ultima_pagina(pdf) if tipo == "nfce" else 1
            codigos = ler_codigos(pdf, os.path.join(pasta, nome), pagina)
        if codigos is None:
            situacao = "SEM PDF"
        elif not all(c in codigos for c in esperados):
            situacao = "FALHOU (lido: " + (" ".join(c for c in codigos if c) or "nada") + ")"
        elif tipo == "nfce" and qr and qr not in ler_codigos(pdf, os.path.join(pasta, nome),
                                                               pagina, "qrcode"):
            situacao = "QR CODE ILEGÍVEL"
        else:
            situacao = "ok" if len(esperados) == 1 else "ok (e os dados da NF-e)"
        if not situacao.startswith("ok"):
            falhas += 1
        print(f"{tipo:5} {nome}: {situacao}")
    print(f"{len(documentos) - falhas}/{len(documentos)} chaves lidas a {DPI} dpi "
          f"em {time.monotonic() - inicio:.0f} s")
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
