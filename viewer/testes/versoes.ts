// Versions around the build's own, so the update tests hold for any version
// the build is given.
import { VERSAO } from "../src/estado/versao";

const [maior, menor, correcao] = VERSAO.split(".").map(Number);

export const ATUAL = VERSAO;
export const CORRECAO_SEGUINTE = `${maior}.${menor}.${correcao + 1}`;
export const MAIOR_SEGUINTE = `${maior + 1}.0.0`;
// A newer minor with more digits than the build's: read as numbers, not text.
export const MENOR_LONGA = `${maior}.${menor + 10}.0`;
export const ANTERIOR =
  correcao > 0 ? `${maior}.${menor}.${correcao - 1}` : menor > 0 ? `${maior}.${menor - 1}.99` : `${maior - 1}.99.99`;
// Newer, but not written as three numbers.
export const DUAS_PARTES = `${maior}.${menor + 1}`;
export const COM_PREFIXO = `v${maior}.${menor + 1}.0`;
export const QUATRO_PARTES = `${maior}.${menor + 1}.0.1`;
