// @vitest-environment node
import { PIX } from "../src/ajustes";
import { CODIGO_PIX, crc16, montarBrCode } from "../src/doacao/pix";

// Splits an EMV payload into its ID-length-value fields.
function campos(texto: string): [string, string][] {
  const lista: [string, string][] = [];
  let i = 0;
  while (i < texto.length) {
    const id = texto.slice(i, i + 2);
    const tamanho = Number(texto.slice(i + 2, i + 4));
    lista.push([id, texto.slice(i + 4, i + 4 + tamanho)]);
    i += 4 + tamanho;
  }
  expect(i).toBe(texto.length);
  return lista;
}

describe("crc16", () => {
  it.each([
    { texto: "123456789", crc: 0x29b1 },
    { texto: "", crc: 0xffff },
    {
      // A static code as the BR Code manual prints it, up to its CRC value.
      texto:
        "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***6304",
      crc: 0x1d3d,
    },
  ])("$texto", ({ texto, crc }) => {
    expect(crc16(texto)).toBe(crc);
  });
});

describe("donation payment code", () => {
  it("is 193 characters and closes with a CRC that verifies", () => {
    expect(CODIGO_PIX).toHaveLength(193);
    expect(CODIGO_PIX).toMatch(/6304[0-9A-F]{4}$/);
    expect(CODIGO_PIX.slice(-4)).toBe(crc16(CODIGO_PIX.slice(0, -4)).toString(16).toUpperCase().padStart(4, "0"));
  });

  it("holds the fields of a static R$ 1,00 Pix in order", () => {
    const topo = campos(CODIGO_PIX);
    expect(topo.map(([id]) => id)).toEqual(["00", "26", "52", "53", "54", "58", "59", "60", "62", "63"]);
    const valor = Object.fromEntries(topo);
    expect(valor).toMatchObject({ "00": "01", "52": "0000", "53": "986", "54": "1.00", "58": "BR" });
    expect(valor["59"]).toHaveLength(24);
    expect(valor["60"]).toHaveLength(9);

    const conta = campos(valor["26"]);
    expect(conta.map(([id]) => id)).toEqual(["00", "01", "02"]);
    expect(conta[0][1]).toBe("br.gov.bcb.pix");
    expect(conta[1][1]).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(conta[2][1]).toHaveLength(16);

    const adicionais = campos(valor["62"]);
    expect(adicionais).toEqual([["05", PIX.txid]]);
    expect(PIX.txid).toMatch(/^[A-Za-z0-9]{19}$/);
  });

  it("stays plain ASCII, since payer apps count bytes", () => {
    expect(CODIGO_PIX).toMatch(/^[\x20-\x7e]+$/);
  });

  it("refuses a field longer than two digits can tell", () => {
    expect(() => montarBrCode({ ...PIX, descricao: "x".repeat(100) })).toThrow(RangeError);
  });
});
